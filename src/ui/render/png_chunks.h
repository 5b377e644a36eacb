// A PNG's chunks put right before the image decoder reads them.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace SkinUI {

// The PNG without its empty image-data ("IDAT") chunks, when it has any:
// the decoder copies an empty first one into a buffer it has not made yet
// (from a null pointer), and they hold nothing. None when nothing is taken
// out, and for bytes that are no PNG; chunks that run past the end stay as
// they are, for the decoder to refuse.
std::optional<std::string> WithoutEmptyImageData(const unsigned char* bytes, size_t size);

}  // namespace SkinUI
