// The drop shadow's picture: a soft, translucent band around a window's
// shape, computed from the shape's row spans by erosion and a blur kernel,
// clear where the window itself lies. Portable; the shadow window shows it.
#pragma once
#include <cstdint>
#include <functional>

#include "ui/render/surface.h"

namespace SkinUI {

struct ShadowSettings {
  int8_t size = 0;         // -20 ... 20
  uint8_t sharpness = 5;   // 0 ... 20
  uint8_t darkness = 150;  // 0 ... 255
  int8_t offsetX = 5, offsetY = 5;  // -20 ... 20
  // Red in the lowest byte, then green and blue (the top byte is ignored).
  uint32_t color = 0;
};

// `inside(x, y)` tells whether the window's pixel belongs to its shape; a
// window without a shape passes none (an empty shadow). The picture is
// (width + 2 size) x (height + 2 size), premultiplied, rows from the top.
Surface ComputeShadow(int width, int height, const std::function<bool(int, int)>& inside,
                      const ShadowSettings& settings);

// The value of a shadow pixel of alpha `alpha` in the shadow's colour.
uint32_t ShadowPixel(uint32_t color, uint32_t alpha);

}  // namespace SkinUI
