// The analytics' lines on the standard error and output streams, written
// through the C runtime's streams. The installer links no iostreams: they
// bring the whole locale machinery, about half a megabyte of the executable.
#pragma once
#include <string_view>

namespace Utils {

// Each text in one write, then flushed (the error stream is unbuffered
// anyway), so lines of two threads do not mix.
void WriteStandardError(std::string_view text);
void WriteStandardOutput(std::string_view text);

}  // namespace Utils
