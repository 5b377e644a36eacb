#include "skin-art/pictures.h"

#include <algorithm>

namespace Art {

Pictures DrawSkinPictures() {
  Pictures pictures;
  AddTitleButtons(pictures);
  AddMainWindowPictures(pictures);
  AddLoadingFrames(pictures);
  AddDialogIcons(pictures);
  return pictures;
}

Canvas SpreadForShrinking(const Canvas& shown, int width, int height) {
  // The shown index whose sample is source index s, or the nearest one when
  // s is among the dropped.
  const auto shownIndex = [](int s, int source, int target) {
    return std::min(target - 1, static_cast<int>((static_cast<long>(s) * target + source - 1) / source));
  };
  Canvas spread(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float* from = shown.At(shownIndex(x, width, shown.Width()), shownIndex(y, height, shown.Height()));
      std::copy(from, from + 4, spread.At(x, y));
    }
  return spread;
}

}  // namespace Art
