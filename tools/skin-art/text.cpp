/*
 * Renders text through one shared toolkit engine onto an opaque-coloured surface, then composites
 * that into the canvas, applying the colour's alpha there.
 */
#include "skin-art/text.h"

#include <cmath>
#include <memory>

namespace Art {
namespace {

SkinUI::ITextEngineUI& Engine() {
  // Created once on first use and kept for every later call.
  static const std::unique_ptr<SkinUI::ITextEngineUI> engine = SkinUI::CreateTextEngine();
  return *engine;
}

uint32_t Byte(float v) { return static_cast<uint32_t>(std::lround(v * 255)); }

}  // namespace

void DrawText(Canvas& canvas, SkinUI::Rect box, const std::wstring& text, Rgba colour,
              const SkinUI::FontSpec& font, unsigned style) {
  SkinUI::Surface surface(box.Width(), box.Height());
  // Alpha is forced opaque here; the colour's alpha is applied when the layer is composited,
  // scaling the glyph coverage. Channels 0…1 map to 0…255.
  const SkinUI::Color opaque = 0xFF000000 | Byte(colour.r) << 16 | Byte(colour.g) << 8 | Byte(colour.b);
  Engine().Draw(surface, surface.Bounds(), text, opaque, font, style);
  Canvas layer(box.Width(), box.Height());
  layer.CompositePremultiplied(surface.Pixels().data(), surface.Width(), surface.Height(), 0, 0);
  canvas.Composite(layer, box.left, box.top, colour.a);
}

int TextWidth(const std::wstring& text, const SkinUI::FontSpec& font) {
  // A very wide box keeps the single line from being limited by the measuring area.
  return Engine().Measure({0, 0, 10000, 1000}, text, font, SkinUI::kTextSingleLine).Width();
}

}  // namespace Art
