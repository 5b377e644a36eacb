// A picture being drawn: floating-point premultiplied RGBA, shapes given as
// signed distance fields and anti-aliased by their distance to the pixel
// centre, composited source-over.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace Art {

// A straight (not premultiplied) colour, channels 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// 0xAARRGGBB, as the skins write colours.
Rgba Hex(uint32_t argb);
Rgba WithAlpha(Rgba colour, float alpha);
// Straight interpolation from `from` (t = 0) to `to` (t = 1).
Rgba Mix(Rgba from, Rgba to, float t);

// Signed distance in pixels from a point to a shape's edge: negative inside.
using Shape = std::function<float(float x, float y)>;
// The colour of a shape at a point.
using Paint = std::function<Rgba(float x, float y)>;

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Covers the pixels the shape covers (by the distance at each pixel's centre,
  // so an edge through a pixel centre gives half coverage).
  void Fill(const Shape& shape, const Paint& paint);
  void Fill(const Shape& shape, Rgba colour);
  // Source-over of premultiplied 8-bit pixels (blue lowest, as the toolkit's
  // surface stores them) placed at (x, y).
  void CompositePremultiplied(const uint32_t* pixels, int width, int height, int x, int y);
  void Composite(const Canvas& layer, int x, int y, float opacity = 1);

  // Straight 8-bit RGBA, rows from the top.
  std::vector<uint8_t> ToRgba8() const;

  // The premultiplied pixel at (x, y), channels r, g, b, a.
  const float* At(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  float* At(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }

 private:
  void Blend(float* pixel, float r, float g, float b, float a);

  int width_, height_;
  std::vector<float> pixels_;
};

}  // namespace Art
