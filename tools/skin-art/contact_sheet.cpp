/*
 * Lays every picture out in left-to-right rows on a fixed-width sheet, then draws each one on a
 * checkerboard with its name beneath. Layout runs first so the sheet's height is known before the
 * canvas is made.
 */
#include "skin-art/contact_sheet.h"

#include <algorithm>

#include "skin-art/shapes.h"
#include "skin-art/style.h"
#include "skin-art/text.h"

namespace Art {
namespace {

constexpr int kSheetWidth = 1280, kGap = 16, kLabelHeight = 18;

struct Cell {
  int x, y, width;
};

SkinUI::FontSpec LabelFont() {
  SkinUI::FontSpec font;
  font.height = 11;
  return font;
}

}  // namespace

Canvas ContactSheet(const Pictures& pictures) {
  // Lay the cells out in rows, left to right.
  std::vector<Cell> cells;
  int x = kGap, y = kGap, rowHeight = 0;
  for (const Picture& picture : pictures) {
    const std::string& name = picture.name;
    const int width = std::max(picture.canvas.Width(), TextWidth(std::wstring(name.begin(), name.end()), LabelFont()));
    // Wraps to a new row when the cell would pass the sheet's right edge, unless the cell is
    // already first in its row, so an over-wide cell still gets a row of its own.
    if (x + width + kGap > kSheetWidth && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    cells.push_back({x, y, width});
    x += width + kGap;
    rowHeight = std::max(rowHeight, picture.canvas.Height() + kLabelHeight);
  }
  Canvas sheet(kSheetWidth, y + rowHeight + kGap);
  // A distance of -1e9 everywhere gives full coverage on every pixel.
  sheet.Fill([](float, float) { return -1e9f; }, Hex(0xFFF4F5F7));
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Canvas& canvas = pictures[i].canvas;
    const Cell cell = cells[i];
    const float left = cell.x, top = cell.y;
    sheet.Fill(
        [=](float px, float py) {
          const bool in = px >= left && py >= top && px < left + canvas.Width() && py < top + canvas.Height();
          // Distances of -1 and 1 give coverage 1 and 0, so the checkerboard fills exactly the
          // picture's rectangle.
          return in ? -1.0f : 1.0f;
        },
        [=](float px, float py) {
          const bool dark = (static_cast<int>((px - left) / 6) + static_cast<int>((py - top) / 6)) % 2;
          return dark ? Hex(0xFFD9DCE2) : Style::kWhite;
        });
    sheet.Composite(canvas, cell.x, cell.y);
    const std::string& name = pictures[i].name;
    DrawText(sheet, {cell.x, cell.y + canvas.Height() + 2, cell.x + cell.width, cell.y + canvas.Height() + kLabelHeight},
             std::wstring(name.begin(), name.end()), Style::kInk, LabelFont(), SkinUI::kTextSingleLine);
  }
  return sheet;
}

}  // namespace Art
