/*
 * Splits a package into byte ranges, and writes each part's body only inside its range through
 * WritePart, which advances position and received and feeds the part's digest with every byte it
 * writes. For the first part, DigestHeldBytes must run before the first new byte, so the digest
 * reads the package's bytes in order.
 */
#include "download/download_part.h"

#include <algorithm>

#include "utils/files.h"

namespace {

constexpr long kPartialContent = 206;
// Larger system reads behind the digest's 1024-byte blocks.
constexpr size_t kDigestStreamBuffer = 256 * 1024;

}  // namespace

std::vector<PartRange> SplitIntoParts(int64_t length) {
  // For 21000001 bytes: 21000001 / 10485760 gives 2 parts with base 10500000, and the last takes
  // the remainder of 1, so the ranges are (0, 10500000) and (10500000, 10500001); anything under
  // 10 MiB still clamps to one part.
  const int64_t count = std::clamp<int64_t>(length / kSplitUnit, 1, int64_t{kMaxParts});
  const int64_t base = length / count;
  std::vector<PartRange> parts;
  for (int64_t i = 0; i < count; ++i) {
    const bool last = i == count - 1;
    parts.push_back({i * base, last ? base + length % count : base});
  }
  return parts;
}

bool DigestHeldBytes(DownloadPartNode& part, const std::atomic<bool>* stop) {
  // With nothing held to read, the answer is only whether a digest exists.
  if (!part.digest || part.heldUndigested == 0) return part.digest != nullptr;
  FILE* file = Utils::OpenFileStream(part.path, L"rb");
  bool whole = file != nullptr;
  if (file) {
    std::setvbuf(file, nullptr, _IOFBF, kDigestStreamBuffer);
    unsigned char block[1024];
    int64_t left = part.heldUndigested;
    while (whole && left > 0) {
      if (stop && stop->load()) {
        whole = false;
        break;
      }
      const size_t wanted = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(sizeof block)));
      const size_t got = std::fread(block, 1, wanted, file);
      part.digest->Update(block, got);
      left -= static_cast<int64_t>(got);
      // A short read means the file ended before heldUndigested bytes, so the digest is dropped
      // below.
      whole = got == wanted;
    }
    std::fclose(file);
  }
  part.heldUndigested = 0;
  if (!whole) part.digest = nullptr;  // a digest that missed bytes is no digest
  return whole;
}

void DownloadPartNode::Release() {
  if (file) std::fclose(file);
  file = nullptr;
  if (handle) curl_easy_cleanup(handle);
  handle = nullptr;
}

size_t WritePart(char* data, size_t size, size_t count, void* pointer) {
  auto* node = static_cast<DownloadPartNode*>(pointer);
  if (!node || !node->file || node->position > node->end) return 0;
  if (node->requestedFrom > 0) {
    // A whole package sent for a later range would be stored at its start.
    long status = 0;
    curl_easy_getinfo(node->handle, CURLINFO_RESPONSE_CODE, &status);
    if (status != kPartialContent) return 0;
  }
  // The end is inclusive: position 100 and end 199 leave 100 bytes; returning fewer than size *
  // count makes libcurl end with a write error.
  const int64_t room = node->end - node->position + 1;
  const size_t wanted = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(size * count), room));
  const size_t written = std::fwrite(data, 1, wanted, node->file);
  node->position += static_cast<int64_t>(written);
  node->received += static_cast<int64_t>(written);
  if (node->digest) node->digest->Update(data, written);
  return written;
}
