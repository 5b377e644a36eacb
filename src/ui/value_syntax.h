// The value syntaxes of layout attributes, one reading for every user: the
// builder, window attributes, controls and image descriptions.
#pragma once
#include <cstdint>
#include <string>

#include "ui/render/surface.h"

namespace SkinUI {

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool IsBlank(wchar_t c);

// A decimal integer read as the C library's long conversion reads it on
// Windows: leading blanks and a sign allowed, reading stops at the first
// non-digit, no digits give 0 (and `end` the start), and a value past the
// 32-bit range is held at its end. The same on every target, where the
// native long may be wider.
int32_t ParseInteger(const wchar_t* text, const wchar_t** end = nullptr);

// `count` integers, each followed by one separator character ("2,2,2,2";
// blanks after a separator are the next integer's leading blanks). Numbers
// the text does not give stay 0; nothing is read past its end.
void ParseIntegerList(const wchar_t* text, int32_t* numbers, int count);

// Layout geometry is held within +-2^20 (far past any screen): the numbers
// are added and subtracted in int, where 2^31 - 1 from a layout overflows.
inline constexpr int32_t kMaxLayoutNumber = 1 << 20;

// "cx,cy" and "left,top,right,bottom", each number held within
// -kMaxLayoutNumber..kMaxLayoutNumber.
Size ParseSize(const wchar_t* text);
Rect ParseRect(const wchar_t* text);

// 0xAARRGGBB from an optional "#" as the first character, then what the C
// library's unsigned long conversion reads in base 16 on Windows: blanks, a
// sign, an optional "0x", hexadecimal digits (so " #FF000000" reads 0); past 32 bits it is 0xFFFFFFFF. Fewer
// digits give a smaller number ("#FF0000" is 0x00FF0000, fully transparent).
uint32_t ParseColor(const wchar_t* text);

// Controls take only the exact text "true"; document-level elements and
// window attributes take it in any letter case.
bool ParseBoolean(const std::wstring& text);
bool ParseBooleanIgnoringCase(const std::wstring& text);

}  // namespace SkinUI
