/*
 * Implements the colour helpers, shape filling, layer compositing and conversion to 8-bit. Pixels
 * stay premultiplied floats throughout. Every drawing call ends in Blend, which does source-over
 * of a premultiplied source, and only ToRgba8 divides back to straight colour.
 */
#include "skin-art/canvas.h"

#include <algorithm>
#include <cmath>

namespace Art {

// Splits 0xAARRGGBB into straight channels; 0x80FF0000 gives red at alpha of about 0.5.
Rgba Hex(uint32_t argb) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
          (argb >> 24) / 255.0f};
}

Rgba WithAlpha(Rgba colour, float alpha) {
  colour.a = alpha;
  return colour;
}

Rgba Mix(Rgba from, Rgba to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Source-over with a premultiplied source: the pixel keeps 1 - a of itself and gains the source as
// given.
void Canvas::Blend(float* pixel, float r, float g, float b, float a) {
  const float keep = 1 - a;
  pixel[0] = r + pixel[0] * keep;
  pixel[1] = g + pixel[1] * keep;
  pixel[2] = b + pixel[2] * keep;
  pixel[3] = a + pixel[3] * keep;
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float cx = x + 0.5f, cy = y + 0.5f;
      // Coverage falls linearly over one pixel across the edge: distance -0.5 gives 1, 0 gives
      // 0.5, and 0.5 or more gives nothing.
      const float coverage = std::clamp(0.5f - shape(cx, cy), 0.0f, 1.0f);
      if (coverage <= 0) continue;
      const Rgba c = paint(cx, cy);
      // Paint colours are straight, so they are premultiplied here, with coverage scaling the
      // alpha.
      const float a = c.a * coverage;
      Blend(At(x, y), c.r * a, c.g * a, c.b * a, a);
    }
}

void Canvas::Fill(const Shape& shape, Rgba colour) {
  Fill(shape, [colour](float, float) { return colour; });
}

void Canvas::CompositePremultiplied(const uint32_t* pixels, int width, int height, int x, int y) {
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const int tx = x + column, ty = y + row;
      // Pixels landing outside this canvas are skipped, so a layer may overhang any edge.
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const uint32_t p = pixels[static_cast<size_t>(row) * width + column];
      Blend(At(tx, ty), ((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f,
            (p >> 24) / 255.0f);
    }
}

void Canvas::Composite(const Canvas& layer, int x, int y, float opacity) {
  for (int row = 0; row < layer.height_; ++row)
    for (int column = 0; column < layer.width_; ++column) {
      const int tx = x + column, ty = y + row;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const float* p = layer.At(column, row);
      // Opacity scales every premultiplied channel, which fades the layer without changing its
      // colour.
      Blend(At(tx, ty), p[0] * opacity, p[1] * opacity, p[2] * opacity, p[3] * opacity);
    }
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
  const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (size_t i = 0; i < out.size(); i += 4) {
    const float* p = &pixels_[i];
    const float a = std::clamp(p[3], 0.0f, 1.0f);
    out[i + 3] = byte(a);
    if (out[i + 3] == 0) continue;  // fully transparent pixels are stored black
    // A nonzero byte(a) means a is at least about 0.002, so this division is never by zero.
    out[i] = byte(p[0] / a);
    out[i + 1] = byte(p[1] / a);
    out[i + 2] = byte(p[2] / a);
  }
  return out;
}

}  // namespace Art
