// Text in the pictures, drawn by the toolkit's own text engine.
#pragma once
#include <string>

#include "skin-art/canvas.h"
#include "ui/render/text_engine.h"

namespace Art {

// Draws `text` laid out in the box (left, top, right, bottom) with the
// toolkit's style bits; the colour's alpha scales the glyphs' coverage.
void DrawText(Canvas& canvas, SkinUI::Rect box, const std::wstring& text, Rgba colour,
              const SkinUI::FontSpec& font, unsigned style);

// The width of one line of text in the font.
int TextWidth(const std::wstring& text, const SkinUI::FontSpec& font);

}  // namespace Art
