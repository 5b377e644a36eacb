#include "ui/shadow_bitmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace SkinUI {
namespace {

struct Span {
  int start, end;  // columns [start, end); empty when start >= end
};

}  // namespace

uint32_t ShadowPixel(uint32_t color, uint32_t alpha) {
  const uint32_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  return (alpha << 24) | ((red * alpha / 255) << 16) | ((green * alpha / 255) << 8) | (blue * alpha / 255);
}

Surface ComputeShadow(int width, int height, const std::function<bool(int, int)>& inside,
                      const ShadowSettings& settings) {
  const int s = settings.size, p = settings.sharpness, d = settings.darkness;
  const int ox = settings.offsetX, oy = settings.offsetY;
  const int shadowWidth = width + 2 * s, shadowHeight = height + 2 * s;
  if (width <= 0 || height <= 0 || shadowWidth <= 0 || shadowHeight <= 0) return Surface();
  Surface shadow(shadowWidth, shadowHeight);
  if (!inside) return shadow;

  // The shadow's spans, one row of empty margin above and below; table row
  // t holds shadow row t - 1 - max(0, -s), and parent row i sits at table
  // row i + 1 + max(0, s). The parent's own spans are kept apart.
  const int anchors = std::max(height, shadowHeight);
  const Span empty{width, 0};
  std::vector<Span> spans(static_cast<size_t>(anchors) + 2, empty);
  std::vector<Span> own(static_cast<size_t>(height), empty);
  const int parentBase = 1 + std::max(0, s);
  for (int i = 0; i < height; ++i) {
    int first = -1, last = -1;
    for (int j = 0; j < width; ++j)
      if (inside(j, i)) {
        first = j;
        break;
      }
    if (first < 0) continue;
    for (int j = width - 1; j >= first; --j)
      if (inside(j, i)) {
        last = j;
        break;
      }
    own[static_cast<size_t>(i)] = {first, last + 1};
    spans[static_cast<size_t>(i + parentBase)] = {first + s, last + 1 + s};
  }

  // Erosion shrinks the shape to where the blur's full darkness begins.
  std::vector<Span> eroded = spans;
  for (int times = 0; times < p - s; ++times) {
    for (int t = 1; t <= anchors; ++t) {
      const Span &a = spans[static_cast<size_t>(t - 1)], &b = spans[static_cast<size_t>(t)],
                 &c = spans[static_cast<size_t>(t + 1)];
      eroded[static_cast<size_t>(t)] = {std::max({a.start, b.start, c.start}) + 1,
                                        std::min({a.end, b.end, c.end}) - 1};
    }
    spans.swap(eroded);
  }
  const int shadowBase = 1 + std::max(0, -s);
  const auto row = [&](int i) -> const Span& { return spans[static_cast<size_t>(i + shadowBase)]; };

  // The blur kernel: full darkness inside the centre radius, falling off
  // linearly to the kernel's edge.
  const int k = std::max(s, p), r = s > p ? s - p : 0;
  const int side = 2 * k + 1;
  std::vector<uint32_t> kernel(static_cast<size_t>(side) * side, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double distance = std::sqrt(double((y - k) * (y - k)) + double((x - k) * (x - k)));
      uint32_t alpha = 0;
      if (distance < r) alpha = static_cast<uint32_t>(d);
      else if (distance <= k) alpha = static_cast<uint32_t>((1 - (distance - r) / (p + 1)) * d);
      kernel[static_cast<size_t>(y) * side + x] = alpha ? ShadowPixel(settings.color, alpha) : 0;
    }
  // Each pixel keeps the larger value of what is stamped over it.
  const auto stamp = [&](int i, int j) {
    for (int y = 0; y < side; ++y) {
      const int py = i - k + y;
      if (py < 0 || py >= shadowHeight) continue;
      uint32_t* line = shadow.Row(py);
      for (int x = 0; x < side; ++x) {
        const int px = j - k + x;
        if (px < 0 || px >= shadowWidth) continue;
        line[px] = std::max(line[px], kernel[static_cast<size_t>(y) * side + x]);
      }
    }
  };
  for (int i = k; i < shadowHeight - k; ++i) {
    const Span& span = row(i);
    if (span.start >= span.end) continue;
    const Span &above = row(i - 1), &below = row(i + 1);
    int j = span.start;
    for (; j < std::min(std::max(above.start, below.start) + 1, span.end); ++j) stamp(i, j);
    for (j = std::max(j, std::min(above.end, below.end) - 1); j < span.end; ++j) stamp(i, j);
  }

  // Fill the inside at full darkness, and cut out what lies under the window.
  const uint32_t centre = ShadowPixel(settings.color, static_cast<uint32_t>(d));
  const auto fill = [&](uint32_t* line, int from, int to, uint32_t value) {
    from = std::max(from, 0);
    to = std::min(to, shadowWidth);
    for (int j = from; j < to; ++j) line[j] = value;
  };
  const int firstRow = std::max(0, std::min(k, std::max(s - oy, 0)));
  const int endRow = std::min(shadowHeight, std::max(shadowHeight - k, std::min(height + s - oy, height + 2 * s)));
  for (int i = firstRow; i < endRow; ++i) {
    uint32_t* line = shadow.Row(i);
    const Span& span = row(i);
    const int parentRow = i - s + oy;
    if (parentRow < 0 || parentRow >= height) {
      fill(line, span.start, span.end, centre);
      continue;
    }
    const Span& under = own[static_cast<size_t>(parentRow)];
    const int cutStart = under.start + s - ox, cutEnd = under.end + s - ox;
    fill(line, span.start, std::min(cutStart, span.end), centre);
    fill(line, std::max(cutStart, 0), std::min(cutEnd, shadowWidth), 0);
    fill(line, std::max(cutEnd, span.start), span.end, centre);
  }
  return shadow;
}

}  // namespace SkinUI
