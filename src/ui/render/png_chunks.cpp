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

std::optional<std::string> WithoutEmptyImageData(const unsigned char* bytes, size_t size) {
  if (!bytes || size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0)
    return std::nullopt;
  const char* text = reinterpret_cast<const char*>(bytes);
  std::string kept(text, sizeof kSignature);
  bool dropped = false;
  size_t at = sizeof kSignature;
  while (size - at >= kChunkFrame) {
    const uint32_t length = BigEndian32(bytes + at);
    if (length > size - at - kChunkFrame) break;
    if (length == 0 && std::memcmp(bytes + at + 4, "IDAT", 4) == 0) dropped = true;
    else kept.append(text + at, kChunkFrame + length);
    at += kChunkFrame + length;
  }
  if (!dropped) return std::nullopt;
  kept.append(text + at, size - at);
  return kept;
}

}  // namespace SkinUI
