/*
 * Converts between wide text and a code page in two calls: the first asks for the length, the
 * second fills a buffer of exactly that size.
 */
#include "utils/text_convert.h"

#include <windows.h>

#include <climits>

namespace Utils {

bool IsCodePageAvailable(unsigned codePage) {
  // The conversion itself is the test: a valid code page need not convert.
  return codePage == kAnsiCodePage ||
         (IsValidCodePage(codePage) && MultiByteToWideChar(codePage, 0, "A", 1, nullptr, 0) == 1);
}

std::wstring NarrowToWide(const std::string& text, unsigned codePage) {
  // The system functions take int lengths and fail on a zero length, so empty or oversized text
  // returns empty without calling them.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int count = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<size_t>(count), L'\0');
  // A second count that differs from the first yields empty.
  if (MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), count) != count) return {};
  return wide;
}

std::string WideToNarrow(const std::wstring& text, unsigned codePage) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int count =
      WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string narrow(static_cast<size_t>(count), '\0');
  if (WideCharToMultiByte(codePage, 0, text.data(), length, narrow.data(), count, nullptr,
                          nullptr) != count)
    return {};
  return narrow;
}

}  // namespace Utils
