/*
 * Turns 8-bit RGBA or palette-index pixels into complete PNG bytes and writes buffers to disk.
 * Both encoders check their input and pass it to Encode. Encode puts filter byte 0 before each
 * row, deflates all rows into one IDAT at level 9 and frames each chunk through Chunk. Palette
 * pictures also get PLTE, and tRNS only if some entry is not opaque.
 */
#include "common/png_encode.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace Art {
namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}

// Chunk layout is big-endian data length, type, data, then a CRC-32 over type and data only, which
// is why type and data are joined in body.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  PutBig32(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Signature, header, optional palette chunks, the filtered rows, end.
std::vector<uint8_t> Encode(int width, int height, uint8_t colourType, const std::vector<uint8_t>& pixels,
                            int bytesPerPixel, const std::vector<uint8_t>& palette) {
  const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
  // The buffer must be exactly height rows of width times bytesPerPixel bytes; a 3x2 RGBA picture
  // needs 24.
  if (width <= 0 || height <= 0 || pixels.size() != rowBytes * height)
    throw std::invalid_argument("picture size does not match its pixels");
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes);
  }
  // compressBound is the worst-case output size; compress2 rewrites packedSize with the real
  // length, which the resize keeps.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("zlib could not compress the picture");
  packed.resize(packedSize);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, width);
  PutBig32(header, height);
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  Chunk(png, "IHDR", header);
  if (!palette.empty()) {
    std::vector<uint8_t> colours, alphas;
    for (size_t i = 0; i + 3 < palette.size(); i += 4) {
      colours.insert(colours.end(), {palette[i], palette[i + 1], palette[i + 2]});
      alphas.push_back(palette[i + 3]);
    }
    Chunk(png, "PLTE", colours);
    // Entries past the last see-through one are opaque without saying so.
    while (!alphas.empty() && alphas.back() == 255) alphas.pop_back();
    if (!alphas.empty()) Chunk(png, "tRNS", alphas);
  }
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace

std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba) {
  return Encode(width, height, 6, rgba, 4, {});
}

std::vector<uint8_t> EncodePngPalette(int width, int height, const std::vector<uint8_t>& palette,
                                      const std::vector<uint8_t>& indices) {
  // A palette needs 1 to 256 whole 4-byte entries, since each index is a single byte.
  if (palette.empty() || palette.size() % 4 != 0 || palette.size() > 256 * 4)
    throw std::invalid_argument("a palette holds 1 to 256 RGBA entries");
  // With 3 entries, only indices 0 to 2 pass.
  for (uint8_t index : indices)
    if (index >= palette.size() / 4) throw std::invalid_argument("palette index out of range");
  return Encode(width, height, 3, indices, 1, palette);
}

bool WriteFileBytes(const char* path, const std::vector<uint8_t>& bytes) {
  FILE* out = std::fopen(path, "wb");
  bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // A failed flush shows up only in fclose, so it also counts as a failed write.
  if (out && std::fclose(out) != 0) written = false;
  if (!written) std::perror(path);
  return written;
}

}  // namespace Art
