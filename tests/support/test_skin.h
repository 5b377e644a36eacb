// The test skin archives packed by the build, linked in as bytes: the small
// skin of tests/fixtures/skin-archive (plus layouts at and over the size
// limit), and one that decodes to more than the reader keeps.
#pragma once
#include <cstddef>
#include <string>

namespace TestSkin {

extern const unsigned char kBytes[];
extern const std::size_t kSize;

inline std::string Bytes() { return std::string(reinterpret_cast<const char*>(kBytes), kSize); }

}  // namespace TestSkin

// Two files of 33 MiB of zeros, each in a block of its own (about 10 KB packed).
namespace OversizedSkin {

extern const unsigned char kBytes[];
extern const std::size_t kSize;

inline std::string Bytes() { return std::string(reinterpret_cast<const char*>(kBytes), kSize); }

}  // namespace OversizedSkin
