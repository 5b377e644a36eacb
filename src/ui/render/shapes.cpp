/*
 * Fills, gradients, lines and outlines on a Surface, each kept inside the surface's clip through
 * ForEachClippedRow or CanDraw. Solid shapes are written as rectangles or row runs. Dashed shapes
 * walk their pixels in path order and ask a PenPattern, one call per pixel, whether each is drawn.
 * Gradients go one row or column at a time through FillColor, so their alpha is honoured, while
 * lines and outlines are forced opaque.
 */
#include "ui/render/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <span>
#include <vector>

namespace SkinUI {
namespace {

// Setting the top byte makes any colour a valid opaque premultiplied pixel, so it can be copied
// without blending.
constexpr Color Opaque(Color color) { return color | 0xFF000000u; }

// Copies the colour without blending; every caller passes an opaque colour.
void FillClipped(Surface& surface, const Rect& rect, Color color) {
  surface.ForEachClippedRow(rect, [&](int y, int left, int right) {
    std::fill(surface.Row(y) + left, surface.Row(y) + right, color);
  });
}

// The on/off runs of a pen along its path, in pixels, starting with "on".
class PenPattern {
 public:
  // `runs_` views static tables, so it stays valid for the pattern's whole life. With the dot
  // style, pixels 1 to 3 are on, 4 to 6 off, and then it repeats.
  PenPattern(int style, int width) {
    static constexpr uint8_t kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                             kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    if (style == kPenNull) {
      visible_ = false;
      return;
    }
    // Returning here leaves `runs_` empty, so Solid() is true and Next() always answers true.
    if (width > 1) return;  // wide pens of every style are solid
    switch (style) {
      case kPenDash: runs_ = kDash; break;
      case kPenDot: runs_ = kDot; break;
      case kPenDashDot: runs_ = kDashDot; break;
      case kPenDashDotDot: runs_ = kDashDotDot; break;
      default: break;  // solid, inside frame and unknown values
    }
    if (!runs_.empty()) left_ = runs_[0];
  }

  bool Visible() const { return visible_; }
  bool Solid() const { return runs_.empty(); }

  // Whether the next pixel along the path is drawn.
  bool Next() {
    if (runs_.empty()) return true;
    // Even runs are on and odd runs off; every table has an even count, so this parity holds on
    // each cycle.
    const bool on = run_ % 2 == 0;
    // With the dash style, the 18th call brings `left_` to zero and moves to run 1, so calls 19 to
    // 24 return false.
    if (--left_ == 0) {
      run_ = (run_ + 1) % runs_.size();
      left_ = runs_[run_];
    }
    return on;
  }

 private:
  bool visible_ = true;
  std::span<const uint8_t> runs_;
  size_t run_ = 0;
  int left_ = 0;
};

void SetClipped(Surface& surface, int x, int y, Color color) {
  if (surface.CanDraw(x, y)) surface.At(x, y) = color;
}

// The pixels of a 1-pixel rectangle outline, clockwise from the top-left.
std::vector<std::pair<int, int>> RectanglePath(const Rect& r) {
  std::vector<std::pair<int, int>> path;
  for (int x = r.left; x < r.right; ++x) path.emplace_back(x, r.top);
  if (r.Height() == 1) return path;
  for (int y = r.top + 1; y < r.bottom; ++y) path.emplace_back(r.right - 1, y);
  if (r.Width() == 1) return path;
  for (int x = r.right - 2; x >= r.left; --x) path.emplace_back(x, r.bottom - 1);
  for (int y = r.bottom - 2; y > r.top; --y) path.emplace_back(r.left, y);
  return path;
}

}  // namespace

void FillColor(Surface& surface, const Rect& rect, Color color) {
  const uint32_t alpha = color >> 24;
  if (alpha == 0) return;
  if (alpha == 255) {
    FillClipped(surface, rect, color);
    return;
  }
  // Premultiplied once here; each pixel then blends with constant alpha 255.
  const uint32_t source = Premultiply(color);
  surface.ForEachClippedRow(rect, [&](int y, int left, int right) {
    uint32_t* row = surface.Row(y);
    for (int x = left; x < right; ++x) row[x] = BlendPixel(row[x], source, 255);
  });
}

namespace {

// Step `step` of `steps` from `from` to `to`, channel by channel.
Color GradientStep(Color from, Color to, int step, int steps) {
  // Alpha is interpolated too, and the division truncates towards zero, so each value stays
  // between the two ends. From 0 to 255 over 3 steps gives 0, 127 and 255.
  Color color = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((from >> shift) & 0xFF), b = static_cast<int>((to >> shift) & 0xFF);
    const int value = steps > 1 ? a + (b - a) * step / (steps - 1) : a;
    color |= static_cast<Color>(value) << shift;
  }
  return color;
}

}  // namespace

void FillVerticalGradient(Surface& surface, const Rect& rect, Color top, Color bottom) {
  // An empty or inverted rectangle has no rows, so nothing is drawn.
  const int height = rect.Height();
  for (int row = 0; row < height; ++row)
    FillColor(surface, {rect.left, rect.top + row, rect.right, rect.top + row + 1},
              GradientStep(top, bottom, row, height));
}

void FillHorizontalGradient(Surface& surface, const Rect& rect, Color left, Color right) {
  const int width = rect.Width();
  for (int column = 0; column < width; ++column)
    FillColor(surface, {rect.left + column, rect.top, rect.left + column + 1, rect.bottom},
              GradientStep(left, right, column, width));
}

void DrawLine(Surface& surface, const Rect& rect, int penWidth, Color color, int penStyle) {
  // Walks the line with an integer error term covering all eight directions and centres a width x
  // width square on each pixel: width 3 at x covers x - 1 to x + 1, and width 2 covers x - 1 to x.
  const int width = std::max(1, penWidth);
  PenPattern pen(penStyle, width);
  if (!pen.Visible()) return;
  int x = rect.left, y = rect.top;
  const int dx = std::abs(rect.right - rect.left), dy = -std::abs(rect.bottom - rect.top);
  const int stepX = rect.left < rect.right ? 1 : -1, stepY = rect.top < rect.bottom ? 1 : -1;
  int error = dx + dy;
  // The end point itself is not drawn, as with the system's lines: a line
  // along a control's edge from its left to its right stays inside it.
  while (x != rect.right || y != rect.bottom) {
    if (pen.Next())
      FillClipped(surface, {x - width / 2, y - width / 2, x - width / 2 + width, y - width / 2 + width},
                  Opaque(color));
    // Both tests can pass on one step, which moves diagonally.
    const int doubled = 2 * error;
    if (doubled >= dy) error += dy, x += stepX;
    if (doubled <= dx) error += dx, y += stepY;
  }
}

void DrawRectangleOutline(Surface& surface, const Rect& rect, int penWidth, Color color,
                          int penStyle) {
  if (rect.IsEmpty() || penWidth <= 0) return;
  PenPattern pen(penStyle, penWidth);
  if (!pen.Visible()) return;
  if (!pen.Solid()) {
    for (const auto& [x, y] : RectanglePath(rect))
      if (pen.Next()) SetClipped(surface, x, y, Opaque(color));
    return;
  }
  // The band is held within the rectangle: a 10 x 3 rectangle with pen 5 gives w = 3, the top and
  // bottom bands both cover all of it, and the side bands come out empty.
  const int w = std::min({penWidth, rect.Width(), rect.Height()});
  const Color c = Opaque(color);
  FillClipped(surface, {rect.left, rect.top, rect.right, rect.top + w}, c);
  FillClipped(surface, {rect.left, rect.bottom - w, rect.right, rect.bottom}, c);
  // The side bands lie between the top and bottom bands, so no pixel is written twice.
  FillClipped(surface, {rect.left, rect.top + w, rect.left + w, rect.bottom - w}, c);
  FillClipped(surface, {rect.right - w, rect.top + w, rect.right, rect.bottom - w}, c);
}

void DrawRoundRectangleOutline(Surface& surface, const Rect& rect, int ellipseWidth,
                               int ellipseHeight, int penWidth, Color color, int penStyle) {
  if (rect.IsEmpty() || penWidth <= 0) return;
  PenPattern pen(penStyle, penWidth);
  if (!pen.Visible()) return;
  const Rect inner{rect.left + penWidth, rect.top + penWidth, rect.right - penWidth,
                   rect.bottom - penWidth};
  // The inner corners shrink by twice the pen width to stay concentric: ellipse 20 with pen 3
  // gives 14.
  const int innerWidth = std::max(0, ellipseWidth - 2 * penWidth);
  const int innerHeight = std::max(0, ellipseHeight - 2 * penWidth);
  // When the inner rectangle is empty, InsideRounded answers false, so every pixel of the outer
  // shape counts.
  const auto onOutline = [&](int x, int y) {
    return InsideRounded({rect, {ellipseWidth, ellipseHeight}}, x, y) &&
           !InsideRounded({inner, {innerWidth, innerHeight}}, x, y);
  };
  if (pen.Solid()) {
    surface.ForEachClippedRow(rect, [&](int y, int left, int right) {
      for (int x = left; x < right; ++x)
        if (onOutline(x, y)) surface.At(x, y) = Opaque(color);
    });
    return;
  }
  // A dashed outline is 1 pixel wide and convex: its pixels in the order of
  // their angle around the centre are its path, clockwise from the top-left.
  const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
  // Screen y grows downwards, so a growing atan2 angle runs clockwise on screen; measuring from
  // the top-left pixel's angle starts the path there.
  const double start = std::atan2(rect.top + 0.5 - cy, rect.left + 0.5 - cx);
  std::vector<std::pair<double, std::pair<int, int>>> path;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (onOutline(x, y)) {
        double angle = std::atan2(y + 0.5 - cy, x + 0.5 - cx) - start;
        // Brings every angle into [0, 2π) from the start.
        if (angle < 0) angle += 2 * std::numbers::pi;
        path.push_back({angle, {x, y}});
      }
  // Pixels with equal angles sort by their coordinates.
  std::sort(path.begin(), path.end());
  for (const auto& [angle, pixel] : path)
    if (pen.Next()) SetClipped(surface, pixel.first, pixel.second, Opaque(color));
}

}  // namespace SkinUI
