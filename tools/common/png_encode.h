// PNG files for the build's generated pictures: 8-bit RGBA, or 8-bit palette
// with per-entry alpha where an entry is not opaque. One IDAT, every row with
// filter 0; zlib does the rest.
#pragma once
#include <cstdint>
#include <vector>

namespace Art {

// `rgba`: straight (not premultiplied) colour, rows from the top.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);

// `palette`: up to 256 straight RGBA entries; `indices`: one per pixel.
std::vector<uint8_t> EncodePngPalette(int width, int height, const std::vector<uint8_t>& palette,
                                      const std::vector<uint8_t>& indices);

// Writes the bytes to a file; false (with the reason on stderr) on failure.
bool WriteFileBytes(const char* path, const std::vector<uint8_t>& bytes);

}  // namespace Art
