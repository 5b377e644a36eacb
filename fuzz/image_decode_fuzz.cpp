// The image decoder: a skin picture's bytes decoded with a colour mask, then
// drawn the ways a skin draws pictures (1:1, nine parts, tiled, faded).
#include <cstddef>
#include <cstdint>

#include "ui/render/skin_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<SkinUI::TImage> image = SkinUI::DecodeImage(data, size, 0xFFFF00FFu);
  if (!image) return 0;
  SkinUI::Surface surface(48, 32);
  const SkinUI::Rect bounds = image->pixels.Bounds();
  SkinUI::ImageDrawing drawing;
  drawing.paint = surface.Bounds();
  drawing.source = bounds;
  drawing.alpha = image->alpha;
  drawing.destination = {3, 2, 3 + image->Width(), 2 + image->Height()};
  SkinUI::DrawImage(surface, *image, drawing);
  drawing.destination = {0, 0, 48, 32};
  drawing.corners = {2, 3, 4, 5};
  SkinUI::DrawImage(surface, *image, drawing);
  drawing.xtiled = drawing.ytiled = drawing.hole = true;
  drawing.fade = 128;
  SkinUI::DrawImage(surface, *image, drawing);
  return 0;
}
