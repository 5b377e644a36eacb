// The skin's pictures, each drawn from code: names as the layouts ask for
// them, sizes as the layouts place them.
#pragma once
#include <string>
#include <vector>

#include "skin-art/canvas.h"

namespace Art {

struct Picture {
  std::string name;  // under the skin folder, "/" between folders
  Canvas canvas;
  // Drawn with more than 256 colours but written with 256 chosen to fit
  // (smooth animation frames); a picture of 256 colours or fewer is always
  // written with its own palette.
  bool quantize = false;
};

using Pictures = std::vector<Picture>;

void AddTitleButtons(Pictures& pictures);
void AddMainWindowPictures(Pictures& pictures);
void AddLoadingFrames(Pictures& pictures);
void AddDialogIcons(Pictures& pictures);

// Every picture, in the order above.
Pictures DrawSkinPictures();

// A picture that the toolkit will shrink to `shown` by dropping rows and
// columns (source index = offset x source size / shown size), drawn at the
// shown size and spread out so that the dropped rows and columns are exactly
// the added ones: what appears is the picture as drawn.
Canvas SpreadForShrinking(const Canvas& shown, int width, int height);

}  // namespace Art
