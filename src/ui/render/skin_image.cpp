/*
 * Decodes image bytes into a premultiplied TImage and draws it onto a Surface. DecodeImage first
 * passes the bytes through ReviewPngChunks, possibly decoding from its cleaned copy. It reads the
 * header size and checks it against kMaxImageSide before the full decode, then repacks the
 * decoder's RGBA bytes into the surface's layout and applies the mask. DrawImage splits a drawing
 * into a centre, four corners and four edges, and DrawPart maps each destination pixel back to a
 * source pixel by scaling or by modulo.
 */
#include "ui/render/skin_image.h"

#include <stb_image.h>

#include <climits>
#include <memory>
#include <new>

#include "ui/render/png_chunks.h"
#include "ui/value_syntax.h"

namespace SkinUI {
namespace {

// One part of the image: `source` stretched (or tiled) into `destination`,
// drawn only inside `clip`. Corner sizes come from the skin and may exceed
// the picture; a part whose source reaches outside the image is left out,
// as the system's alpha blending refuses such a source. The surface's clip
// holds too.
void DrawPart(Surface& surface, const TImage& image, const Rect& destination, const Rect& source,
              const ImageDrawing& drawing, bool xtiled, bool ytiled) {
  if (destination.IsEmpty() || source.IsEmpty()) return;
  // The intersection equals `source` only when `source` lies wholly inside the image.
  if (Intersect(source, image.pixels.Bounds()) != source) return;
  const bool blend = drawing.alpha || drawing.fade != 255;
  // 64-bit, so offset x source size cannot overflow an int.
  const int64_t dw = destination.Width(), dh = destination.Height();
  const int64_t sw = source.Width(), sh = source.Height();
  // The paint rectangle is applied here, and ForEachClippedRow adds the surface's own clip.
  surface.ForEachClippedRow(Intersect(destination, drawing.paint), [&](int y, int left, int right) {
    const int64_t offsetY = y - destination.top;
    // With destination height 10 and source height 5, offset 7 reads source row 3 when stretched
    // (7 x 5 / 10) and row 2 when tiled (7 % 5).
    const int sy = source.top + static_cast<int>(ytiled ? offsetY % sh : offsetY * sh / dh);
    const uint32_t* from = image.pixels.Row(sy);
    uint32_t* to = surface.Row(y);
    for (int x = left; x < right; ++x) {
      const int64_t offsetX = x - destination.left;
      const int sx = source.left + static_cast<int>(xtiled ? offsetX % sw : offsetX * sw / dw);
      to[x] = blend ? BlendPixel(to[x], from[sx], drawing.fade) : from[sx];
    }
  });
}

}  // namespace

std::optional<TImage> DecodeImage(const void* bytes, size_t size, uint32_t mask) {
  // The decoder takes an int length, hence the upper bound.
  if (!bytes || size == 0 || size > INT_MAX) return std::nullopt;
  const auto* data = static_cast<const stbi_uc*>(bytes);
  // `data` may point into this string, so it has to live through both decoder calls.
  std::string cleaned;
  switch (ReviewPngChunks(data, size, cleaned)) {
    case PngChunks::Truncated:
      return std::nullopt;
    case PngChunks::Cleaned:
      data = reinterpret_cast<const stbi_uc*>(cleaned.data());
      size = cleaned.size();
      break;
    case PngChunks::NotPng:
    case PngChunks::Sound:
      break;
  }
  int width = 0, height = 0, channels = 0;
  // The header alone tells the size; a picture past the limit is never decoded.
  if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) ||
      width > kMaxImageSide || height > kMaxImageSide)
    return std::nullopt;
  const std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
      stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4), stbi_image_free);
  // The sides are checked again on the values the full decode reports.
  if (!rgba || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
    return std::nullopt;
  TImage image;
  try {
    // Allocating the pixel vector can throw; running out of memory yields no image rather than an
    // exception.
    image.pixels = Surface(width, height);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  image.mask = mask;
  const stbi_uc* in = rgba.get();
  uint32_t* out = image.pixels.Pixels().data();
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    const uint32_t r = in[i * 4], g = in[i * 4 + 1], b = in[i * 4 + 2], a = in[i * 4 + 3];
    uint32_t pixel;
    if (a == 255) {
      pixel = 0xFF000000u | (r << 16) | (g << 8) | b;
    } else {
      // Premultiplied as value x alpha / 255, truncated.
      pixel = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
      image.alpha = true;
    }
    // The mask is compared after premultiplying. A masked pixel becomes 0 and marks the image as
    // having alpha, so it is blended when drawn.
    if (pixel == mask) {
      pixel = 0;
      image.alpha = true;
    }
    out[i] = pixel;
  }
  return image;
}

TImage ColorSwatch(const std::wstring& text) {
  const uint32_t color = ParseColor(text.c_str());
  TImage image;
  // The colour is stored premultiplied, as every surface pixel is.
  image.pixels = Surface(1, 1, Premultiply(color));
  image.alpha = (color >> 24) != 255;
  image.resourceType = L"*COLOR*";
  return image;
}

void DrawImage(Surface& surface, const TImage& image, const ImageDrawing& drawing) {
  const Rect& d = drawing.destination;
  // The source is clipped to the image first, so the 1:1 test below compares against the part that
  // exists.
  Rect s = Intersect(drawing.source, image.pixels.Bounds());
  if (d.IsEmpty() || s.IsEmpty()) return;
  const Corners& c = drawing.corners;
  if (d.Width() == s.Width() && d.Height() == s.Height() && c.IsZero()) {
    DrawPart(surface, image, d, s, drawing, false, false);
    return;
  }
  // Only the centre uses the tiling flags; corners and edges are always stretched. A hole leaves
  // the centre out.
  if (!drawing.hole)
    DrawPart(surface, image, {d.left + c.left, d.top + c.top, d.right - c.right, d.bottom - c.bottom},
             {s.left + c.left, s.top + c.top, s.right - c.right, s.bottom - c.bottom}, drawing,
             drawing.xtiled, drawing.ytiled);
  const auto part = [&](Rect to, Rect from) { DrawPart(surface, image, to, from, drawing, false, false); };
  // Corners 1:1.
  if (c.left > 0 && c.top > 0)
    part({d.left, d.top, d.left + c.left, d.top + c.top}, {s.left, s.top, s.left + c.left, s.top + c.top});
  if (c.right > 0 && c.top > 0)
    part({d.right - c.right, d.top, d.right, d.top + c.top},
         {s.right - c.right, s.top, s.right, s.top + c.top});
  if (c.left > 0 && c.bottom > 0)
    part({d.left, d.bottom - c.bottom, d.left + c.left, d.bottom},
         {s.left, s.bottom - c.bottom, s.left + c.left, s.bottom});
  if (c.right > 0 && c.bottom > 0)
    part({d.right - c.right, d.bottom - c.bottom, d.right, d.bottom},
         {s.right - c.right, s.bottom - c.bottom, s.right, s.bottom});
  // Edges, stretched along their length.
  if (c.top > 0)
    part({d.left + c.left, d.top, d.right - c.right, d.top + c.top},
         {s.left + c.left, s.top, s.right - c.right, s.top + c.top});
  // When opposite corner sizes exceed the destination, these rectangles come out empty and
  // DrawPart skips them.
  if (c.bottom > 0)
    part({d.left + c.left, d.bottom - c.bottom, d.right - c.right, d.bottom},
         {s.left + c.left, s.bottom - c.bottom, s.right - c.right, s.bottom});
  if (c.left > 0)
    part({d.left, d.top + c.top, d.left + c.left, d.bottom - c.bottom},
         {s.left, s.top + c.top, s.left + c.left, s.bottom - c.bottom});
  if (c.right > 0)
    part({d.right - c.right, d.top + c.top, d.right, d.bottom - c.bottom},
         {s.right - c.right, s.top + c.top, s.right, s.bottom - c.bottom});
}

}  // namespace SkinUI
