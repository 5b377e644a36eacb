/*
 * Writes a text to the standard error or output stream in one fwrite, then flushes it at once.
 */
#include "utils/standard_streams.h"

#include <cstdio>

namespace Utils {
namespace {

void WriteAll(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void WriteStandardError(std::string_view text) { WriteAll(stderr, text); }

void WriteStandardOutput(std::string_view text) { WriteAll(stdout, text); }

}  // namespace Utils
