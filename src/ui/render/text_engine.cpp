/*
 * Blends a coverage mask of one colour onto the surface, treating each coverage byte as the
 * pixel's alpha and skipping zero coverage.
 */
#include "ui/render/text_engine.h"

namespace SkinUI {

void BlendCoverage(Surface& surface, const Rect& area, const uint8_t* coverage, Color color,
                   const Rect& clip) {
  const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  surface.ForEachClippedRow(Intersect(area, clip), [&](int y, int left, int right) {
    // Coverage is indexed relative to `area`, so clipping only narrows which columns are read.
    const uint8_t* row = coverage + static_cast<size_t>(y - area.top) * area.Width();
    for (int x = left; x < right; ++x) {
      const uint32_t a = row[x - area.left];
      if (a == 0) continue;
      // Premultiplied by truncation, the same rule as Premultiply.
      const uint32_t source = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
      surface.At(x, y) = BlendPixel(surface.At(x, y), source, 255);
    }
  });
}

}  // namespace SkinUI
