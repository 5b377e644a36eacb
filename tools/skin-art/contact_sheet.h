// One picture showing every skin picture on a checkerboard (so transparency
// shows) with its name beneath, for review.
#pragma once
#include "skin-art/pictures.h"

namespace Art {

Canvas ContactSheet(const Pictures& pictures);

}  // namespace Art
