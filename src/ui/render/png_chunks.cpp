/*
 * Checks a PNG's chunk framing from the signature up to the end chunk and copies every chunk into
 * `kept` except image-data chunks of length zero. The caller gets a copy only when something was
 * dropped; otherwise `kept` is emptied and the caller keeps its own bytes.
 */
#include "ui/render/png_chunks.h"

#include <cstdint>
#include <cstring>

namespace SkinUI {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrame = 12;  // length, type, CRC

uint32_t BigEndian32(const unsigned char* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

}  // namespace

PngChunks ReviewPngChunks(const unsigned char* bytes, size_t size, std::string& kept) {
  if (!bytes || size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0)
    return PngChunks::NotPng;
  const char* text = reinterpret_cast<const char*>(bytes);
  kept.assign(text, sizeof kSignature);
  bool dropped = false;
  for (size_t at = sizeof kSignature;;) {
    // `at` never passes `size`: it starts at the signature's end and each step is bounded by the
    // length check below, so these subtractions cannot wrap, even for a length near 4 GiB.
    if (size - at < kChunkFrame) return PngChunks::Truncated;
    const uint32_t length = BigEndian32(bytes + at);
    if (length > size - at - kChunkFrame) return PngChunks::Truncated;
    const unsigned char* type = bytes + at + 4;
    if (std::memcmp(type, "IEND", 4) == 0) {
      // The end chunk's own length is not checked; everything from it to the end of the bytes is
      // copied as it stands.
      kept.append(text + at, size - at);  // the end chunk and whatever follows, unread
      break;
    }
    if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) dropped = true;
    else kept.append(text + at, kChunkFrame + length);
    at += kChunkFrame + length;
  }
  if (dropped) return PngChunks::Cleaned;
  kept.clear();
  return PngChunks::Sound;
}

}  // namespace SkinUI
