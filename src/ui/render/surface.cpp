/*
 * Implements the rounded-rectangle test and the Surface's clip queries. InsideRounded is the
 * single shape test: ClipRow and CanDraw apply it to every rounded clip, starting from the
 * rectangle that ClipBounds gives. ScopedClip installs a narrower ClipState, and its destructor
 * restores the old one.
 */
#include "ui/render/surface.h"

namespace SkinUI {

// In doubled coordinates, so everything stays integral.
bool InsideRounded(const RoundedRect& shape, int x, int y) {
  const Rect& r = shape.rect;
  if (r.IsEmpty() || x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
  // Ellipse sizes are held within the rectangle; a zero or negative size means square corners.
  const int64_t rx = std::min(shape.ellipse.cx, r.Width()), ry = std::min(shape.ellipse.cy, r.Height());
  if (rx <= 0 || ry <= 0) return true;
  // Centre of the nearest corner ellipse, doubled.
  const int64_t px = 2 * int64_t{x} + 1, py = 2 * int64_t{y} + 1;
  const int64_t left = 2 * int64_t{r.left} + rx, right = 2 * int64_t{r.right} - rx;
  const int64_t top = 2 * int64_t{r.top} + ry, bottom = 2 * int64_t{r.bottom} - ry;
  // Clamping to the central strip gives dx or dy of zero away from the corners, so only corner
  // pixels face the ellipse test.
  const int64_t cx = px < left ? left : (px > right ? right : px);
  const int64_t cy = py < top ? top : (py > bottom ? bottom : py);
  const int64_t dx = px - cx, dy = py - cy;
  // (dx / rx)^2 + (dy / ry)^2 <= 1
  return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

Rect Surface::ClipBounds() const {
  Rect box = Bounds();
  if (clip_.rect) box = Intersect(box, *clip_.rect);
  for (const RoundedRect& shape : clip_.rounded) box = Intersect(box, shape.rect);
  return box;
}

void Surface::ClipRow(int y, int& left, int& right) const {
  const Rect box = ClipBounds();
  left = box.left, right = box.right;
  // A row outside the bounds gets an empty run.
  if (y < box.top || y >= box.bottom) {
    right = left;
    return;
  }
  // Each rounded rectangle's row is one run of columns; the corners take
  // at most half the ellipse off each end.
  for (const RoundedRect& shape : clip_.rounded) {
    int from = shape.rect.left, to = shape.rect.right;
    while (from < to && !InsideRounded(shape, from, y)) ++from;
    while (to > from && !InsideRounded(shape, to - 1, y)) --to;
    left = std::max(left, from);
    right = std::min(right, to);
  }
}

bool Surface::CanDraw(int x, int y) const {
  if (!Contains(ClipBounds(), {x, y})) return false;
  for (const RoundedRect& shape : clip_.rounded)
    if (!InsideRounded(shape, x, y)) return false;
  return true;
}

ScopedClip::ScopedClip(Surface& surface, const Rect& rect, Size ellipse)
    : surface_(surface), saved_(surface.Clip()) {
  ClipState clip = saved_;
  // Nested clips narrow the rectangle. Every rounded clip stays in the list with its own
  // unintersected rectangle, so all of them apply.
  clip.rect = clip.rect ? Intersect(*clip.rect, rect) : rect;
  if (ellipse.cx > 0 && ellipse.cy > 0) clip.rounded.push_back({rect, ellipse});
  surface_.SetClip(std::move(clip));
}

}  // namespace SkinUI
