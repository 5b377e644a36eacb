// The colours the pictures share: one blue accent on white and light grey,
// slate text, as the layouts colour their own texts.
#pragma once
#include "skin-art/canvas.h"

namespace Art::Style {

inline const Rgba kAccent = Hex(0xFF1675FE);        // buttons, fills, marks
inline const Rgba kAccentHot = Hex(0xFF3D8BFE);     // under the mouse (white text stays legible)
inline const Rgba kAccentBright = Hex(0xFF5A9DFD);  // the light end of the progress fill
inline const Rgba kAccentPushed = Hex(0xFF1365DB);  // pressed
inline const Rgba kAccentLight = Hex(0xFFE8F1FF);   // tints, tracks
inline const Rgba kInk = Hex(0xFF282A43);           // headings, marks under the mouse
inline const Rgba kInkSoft = Hex(0xFF606178);       // secondary marks
inline const Rgba kInkFaint = Hex(0xFF8991AF);      // idle marks
inline const Rgba kBorder = Hex(0xFFD3DAE6);        // frames and outlines
inline const Rgba kTrack = Hex(0xFFE3EAF5);         // progress track
inline const Rgba kWhite = Hex(0xFFFFFFFF);
inline const Rgba kWarning = Hex(0xFFFF9B22);       // the warning icon only

}  // namespace Art::Style
