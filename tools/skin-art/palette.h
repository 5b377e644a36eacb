// Palettes for the skin's pictures: a palette PNG holds one byte a pixel, so
// it packs several times smaller than RGBA (the skin archive cannot compress
// pictures that are already compressed).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace Art {

struct IndexedPicture {
  std::vector<uint8_t> palette;  // straight RGBA entries, at most 256
  std::vector<uint8_t> indices;  // one per pixel
};

// The picture's own colours when it has at most 256 of them.
std::optional<IndexedPicture> ExactPalette(const std::vector<uint8_t>& rgba);

// At most 256 colours chosen for the picture: median cut, then a few rounds
// of moving each entry to the mean of the colours nearest to it, weighted by
// how many pixels have them. Distances are taken on premultiplied colour, so
// faint pixels may move in hue but not in how much they cover; fully
// transparent pixels keep an entry of their own.
IndexedPicture QuantizedPalette(const std::vector<uint8_t>& rgba);

}  // namespace Art
