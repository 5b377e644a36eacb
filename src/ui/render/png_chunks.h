// A PNG's chunks looked over before the image decoder reads them.
#pragma once
#include <cstddef>
#include <string>

namespace SkinUI {

enum class PngChunks {
  NotPng,     // no PNG signature
  Sound,      // nothing to change
  Cleaned,    // `kept` holds the PNG without its empty image-data chunks
  Truncated,  // a chunk up to the end chunk runs past the bytes, or there is no end chunk
};

// Walks the chunks up to the end chunk ("IEND"). The decoder would refuse a
// truncated PNG, but only after allocating what its chunks claim (gigabytes
// from a few bytes); and it copies an empty first image-data chunk ("IDAT")
// into a buffer it has not made yet (from a null pointer), while empty ones
// hold nothing and are taken out.
PngChunks ReviewPngChunks(const unsigned char* bytes, size_t size, std::string& kept);

}  // namespace SkinUI
