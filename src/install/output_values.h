// The values of "Key=value" output lines, read as the setup package and the
// uninstaller write them: a number as the C library's scanf reads one, a text
// as everything after the key up to the line's end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace install_output {

// Values hold at most this many characters; longer ones are cut.
inline constexpr size_t kMaxValueChars = 771;

// True with what follows `key` when the line begins with it.
bool TakeKey(const std::wstring& line, std::wstring_view key, std::wstring& rest);

// The text value: up to its first NUL and at most kMaxValueChars characters;
// a "\r" before the line end stays.
std::wstring TextValue(const std::wstring& rest);

// White space taken off both ends.
std::wstring Trimmed(const std::wstring& text);

// A decimal number after optional white space ("%lf"); none when there is
// none.
std::optional<double> NumberValue(const std::wstring& rest);
// A signed decimal integer after optional white space ("%d"), wrapped to 32
// bits; none when there is none.
std::optional<int32_t> IntegerValue(const std::wstring& rest);

// The low 32 bits of a number too large for an int (scanf leaves this open;
// this reading wraps, so a large count and a negative one read alike).
inline int32_t WrapToInt32(long long value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

// The whole trimmed text as an unsigned decimal number, none otherwise.
std::optional<unsigned> CodePageNumber(const std::wstring& text);

}  // namespace install_output
