// Draws the installer's icon, a blue rounded square with a white play mark
// and a film-strip band, and writes it as a Windows .ico with 16, 24, 32, 48
// and 256 pixel images (32-bit with alpha; the 256 one PNG-compressed, as
// Windows expects for that size). Anti-aliased by 4x4 supersampling.
//
//   icon-art OUTPUT.ico
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/png_encode.h"

namespace {

struct Rgba {
  double r, g, b, a;
};

// Coverage of the icon's shapes at a point in unit coordinates (0..1).
Rgba Shade(double x, double y) {
  const double radius = 0.22, inset = 0.04;
  // Rounded square.
  const double cx = std::clamp(x, inset + radius, 1 - inset - radius);
  const double cy = std::clamp(y, inset + radius, 1 - inset - radius);
  const bool inSquare = x >= inset && x <= 1 - inset && y >= inset && y <= 1 - inset &&
                        std::hypot(x - cx, y - cy) <= radius;
  if (!inSquare) return {0, 0, 0, 0};
  // Accent blue #1675FE, a touch lighter towards the top.
  const double t = (y - inset) / (1 - 2 * inset);
  // t is 0 at the square's top and 1 at its bottom, so the top gains 40 red and 30 green steps.
  Rgba blue{(0x16 + (1 - t) * 40) / 255.0, (0x75 + (1 - t) * 30) / 255.0, 0xFE / 255.0, 1};
  // Play triangle, pointing right.
  const double ax = 0.38, ay = 0.28, bx = 0.38, by = 0.72, px = 0.74, py = 0.50;
  // Its sign tells which side of the line through the last two points the first point lies on.
  const auto side = [](double x1, double y1, double x2, double y2, double x3, double y3) {
    return (x1 - x3) * (y2 - y3) - (x2 - x3) * (y1 - y3);
  };
  const double d1 = side(x, y, ax, ay, bx, by), d2 = side(x, y, bx, by, px, py),
               d3 = side(x, y, px, py, ax, ay);
  // The point is inside, or on an edge, when the three signs never disagree.
  const bool inTriangle = !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
  if (inTriangle) return {1, 1, 1, 1};
  // Film perforations along the top and bottom edges.
  for (double hx = 0.20; hx < 0.85; hx += 0.15)
    for (double hy : {0.12, 0.84})
      if (x >= hx && x <= hx + 0.07 && y >= hy && y <= hy + 0.05) return {1, 1, 1, 0.85};
  // The triangle and the perforations return their own colour rather than one layered on the blue,
  // so a perforation is white at alpha 0.85.
  return blue;
}

std::vector<uint8_t> Render(int size) {
  std::vector<uint8_t> bgra(static_cast<size_t>(size) * size * 4);
  constexpr int kSamples = 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Sample points are the centres of a 4x4 grid within the pixel, in unit coordinates.
          const Rgba c = Shade((x + (sx + 0.5) / kSamples) / size, (y + (sy + 0.5) / kSamples) / size);
          // Summing colour weighted by alpha, then dividing by the summed alpha, gives straight
          // colour that transparent samples do not darken.
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      const double n = kSamples * kSamples;
      uint8_t* p = &bgra[(static_cast<size_t>(size - 1 - y) * size + x) * 4];  // bottom-up rows
      const double alpha = a / n;
      p[0] = static_cast<uint8_t>(std::lround(alpha > 0 ? b / a * 255 : 0));
      p[1] = static_cast<uint8_t>(std::lround(alpha > 0 ? g / a * 255 : 0));
      p[2] = static_cast<uint8_t>(std::lround(alpha > 0 ? r / a * 255 : 0));
      // With 8 of 16 samples covered, alpha is 0.5, stored as 128.
      p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  return bgra;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One icon image: BITMAPINFOHEADER (double height), BGRA rows, AND mask.
std::vector<uint8_t> IconImage(int size) {
  std::vector<uint8_t> image;
  // The header holds its 40-byte size, the width, the height doubled to include the AND mask, one
  // plane and 32 bits, then six zero fields.
  Put32(image, 40);
  Put32(image, size);
  Put32(image, size * 2);
  Put16(image, 1);
  Put16(image, 32);
  for (int i = 0; i < 6; ++i) Put32(image, 0);
  const std::vector<uint8_t> pixels = Render(size);
  image.insert(image.end(), pixels.begin(), pixels.end());
  // The mask uses one bit per pixel, with rows padded to 4 bytes: 24 pixels take 4 bytes, 48 take
  // 8.
  const size_t maskRow = ((size + 31) / 32) * 4;
  for (int y = 0; y < size; ++y) {
    std::vector<uint8_t> row(maskRow, 0);
    // A bit is set, high bit first, only for a fully transparent pixel, in the same bottom-up row
    // order as the colours.
    for (int x = 0; x < size; ++x)
      if (pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] == 0) row[x / 8] |= 0x80 >> (x % 8);
    image.insert(image.end(), row.begin(), row.end());
  }
  return image;
}

std::vector<uint8_t> PngImage(int size) {
  const std::vector<uint8_t> bgra = Render(size);
  std::vector<uint8_t> rgba;  // top-down rows
  // Walks the bottom-up rows from the last one and swaps blue and red, giving top-down RGBA.
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = &bgra[(static_cast<size_t>(y) * size + x) * 4];
      rgba.insert(rgba.end(), {p[2], p[1], p[0], p[3]});
    }
  return Art::EncodePngRgba(size, size, rgba);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icon-art OUTPUT.ico\n");
    return 2;
  }
  const int sizes[] = {16, 24, 32, 48, 256};
  std::vector<std::vector<uint8_t>> images;
  for (int size : sizes) images.push_back(size >= 256 ? PngImage(size) : IconImage(size));
  std::vector<uint8_t> file;
  Put16(file, 0);
  Put16(file, 1);
  Put16(file, static_cast<uint32_t>(images.size()));
  // Image data starts after the 6-byte header and 16 bytes of directory per image: 6 + 16 * 5 =
  // 86.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    // Width and height take one byte each; 0 stands for 256.
    file.push_back(sizes[i] >= 256 ? 0 : static_cast<uint8_t>(sizes[i]));
    file.push_back(sizes[i] >= 256 ? 0 : static_cast<uint8_t>(sizes[i]));
    file.push_back(0);
    file.push_back(0);
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, static_cast<uint32_t>(images[i].size()));
    Put32(file, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
  return Art::WriteFileBytes(argv[1], file) ? 0 : 1;
}
