/*
 * Reads the values of "Key=value" output lines. TakeKey splits off the key and TextValue bounds
 * the text that follows it. The number readers then parse only that bounded text with wcstod or
 * wcstoll, so they never read past a NUL or past kMaxValueChars characters.
 */
#include "install/output_values.h"

#include <cwchar>
#include <cwctype>

namespace install_output {

bool TakeKey(const std::wstring& line, std::wstring_view key, std::wstring& rest) {
  // compare fails for a line shorter than the key, so a cut-off key never matches. rest keeps
  // everything after the key, white space and "\r" included.
  if (line.compare(0, key.size(), key) != 0) return false;
  rest = line.substr(key.size());
  return true;
}

std::wstring TextValue(const std::wstring& rest) {
  std::wstring value = rest.substr(0, rest.find(L'\0'));
  if (value.size() > kMaxValueChars) value.resize(kMaxValueChars);
  return value;
}

std::wstring Trimmed(const std::wstring& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::iswspace(text[begin])) ++begin;
  while (end > begin && std::iswspace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::optional<double> NumberValue(const std::wstring& rest) {
  const std::wstring text = TextValue(rest);
  wchar_t* end = nullptr;
  const double value = std::wcstod(text.c_str(), &end);
  // wcstod skips leading white space, and end stays at the start only when no number follows, as
  // with "Progress=abc".
  if (end == text.c_str()) return std::nullopt;
  return value;
}

std::optional<int32_t> IntegerValue(const std::wstring& rest) {
  const std::wstring text = TextValue(rest);
  wchar_t* end = nullptr;
  const long long value = std::wcstoll(text.c_str(), &end, 10);
  if (end == text.c_str()) return std::nullopt;
  // A value beyond 32 bits wraps: "4294967297" reads as 1.
  return WrapToInt32(value);
}

std::optional<unsigned> CodePageNumber(const std::wstring& text) {
  const std::wstring digits = Trimmed(text);
  // At most nine digits keep the value under 1,000,000,000, so the sum cannot overflow a 32-bit
  // unsigned: " 123 " reads as 123, and "12a" as none.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  unsigned value = 0;
  for (const wchar_t c : digits) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - L'0');
  }
  return value;
}

}  // namespace install_output
