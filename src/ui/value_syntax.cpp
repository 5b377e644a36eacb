/*
 * Reads the numeric, colour and boolean text of layout attributes with pointer-walking parsers
 * that stop at the first character they cannot use.
 */
#include "ui/value_syntax.h"

#include <algorithm>

#include "utils/text_compare.h"

namespace SkinUI {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int HexDigit(wchar_t c) {
  if (IsDigit(c)) return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

int32_t ParseInteger(const wchar_t* text, const wchar_t** end) {
  const wchar_t* at = text;
  while (IsBlank(*at)) ++at;
  bool negative = false;
  // A sign with no digit after it counts as no digits: "-" and "+x" give 0 with end at the start.
  if (*at == L'+' || *at == L'-') negative = *at++ == L'-';
  if (!IsDigit(*at)) {
    if (end) *end = text;
    return 0;
  }
  // Held just past the 32-bit range, so any length of digits is read whole.
  int64_t value = 0;
  // Example: "  -12ab" gives -12 with end at 'a'; "99999999999" stops growing at 2^32 and is
  // clamped to INT32_MAX.
  for (; IsDigit(*at); ++at) value = std::min<int64_t>(value * 10 + (*at - L'0'), int64_t{1} << 32);
  if (end) *end = at;
  return static_cast<int32_t>(std::clamp<int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX));
}

void ParseIntegerList(const wchar_t* text, int32_t* numbers, int count) {
  const wchar_t* at = text;
  for (int i = 0; i < count; ++i) {
    numbers[i] = 0;
    if (!*at) continue;
    numbers[i] = ParseInteger(at, &at);
    // A token with no digits gives 0 and only one character is skipped: "a,3" with a count of 3
    // gives 0, 0, 3.
    if (*at) ++at;  // the separator, whatever it is
  }
}

namespace {
void ParseLayoutNumbers(const wchar_t* text, int32_t* numbers, int count) {
  ParseIntegerList(text, numbers, count);
  // Each number, given or left at 0, is held within plus or minus kMaxLayoutNumber.
  for (int i = 0; i < count; ++i) numbers[i] = std::clamp(numbers[i], -kMaxLayoutNumber, kMaxLayoutNumber);
}
}  // namespace

Size ParseSize(const wchar_t* text) {
  int32_t n[2];
  ParseLayoutNumbers(text, n, 2);
  return {n[0], n[1]};
}

Rect ParseRect(const wchar_t* text) {
  int32_t n[4];
  ParseLayoutNumbers(text, n, 4);
  return {n[0], n[1], n[2], n[3]};
}

uint32_t ParseColor(const wchar_t* text) {
  const wchar_t* at = text;
  if (*at == L'#') ++at;  // only as the first character
  while (IsBlank(*at)) ++at;
  bool negative = false;
  if (*at == L'+' || *at == L'-') negative = *at++ == L'-';
  // "0x" is skipped only when a hex digit follows, so "0x" alone reads 0 and stops at 'x'.
  if (at[0] == L'0' && (at[1] == L'x' || at[1] == L'X') && HexDigit(at[2]) >= 0) at += 2;
  uint64_t value = 0;
  for (int digit; (digit = HexDigit(*at)) >= 0; ++at) {
    value = value * 16 + static_cast<uint64_t>(digit);
    // Stopping as soon as the value passes 32 bits keeps a long run of digits from overflowing the
    // 64-bit accumulator.
    if (value > UINT32_MAX) return UINT32_MAX;  // out of range, whatever the sign
  }
  // A minus sign negates modulo 2^32: "-1" gives 0xFFFFFFFF.
  return negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

bool ParseBoolean(const std::wstring& text) { return text == L"true"; }

bool ParseBooleanIgnoringCase(const std::wstring& text) { return Utils::EqualIgnoringCase(text, L"true"); }

}  // namespace SkinUI
