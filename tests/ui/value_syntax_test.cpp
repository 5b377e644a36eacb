// The attribute value syntaxes, read the same way on every target.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "ui/render/image_description.h"
#include "ui/value_syntax.h"

namespace {

using namespace SkinUI;

TEST(ValueSyntax, Integers) {
  const struct {
    const wchar_t* text;
    int32_t value;
    size_t consumed;
  } cases[] = {
      {L"12", 12, 2},
      {L" \t\r\n\v\f-7", -7, 8},
      {L"+3px", 3, 2},
      {L"x", 0, 0},
      {L"-", 0, 0},  // a sign without digits reads nothing
      {L"", 0, 0},
      {L"2147483647", INT32_MAX, 10},
      {L"2147483648", INT32_MAX, 10},  // held at the end of the 32-bit range
      {L"-2147483649", INT32_MIN, 11},
      {L"99999999999999999999999", INT32_MAX, 23},
      {L"4294967297", INT32_MAX, 10},  // not 1, as a wrap would give
      {L"0012", 12, 4},
  };
  for (const auto& c : cases) {
    const wchar_t* end = nullptr;
    EXPECT_EQ(ParseInteger(c.text, &end), c.value) << c.text;
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.text;
  }
}

TEST(ValueSyntax, ListsSizesAndRectangles) {
  EXPECT_EQ(ParseRect(L"2,2,2,2"), (Rect{2, 2, 2, 2}));
  EXPECT_EQ(ParseRect(L"1, 2,\t3,\n4"), (Rect{1, 2, 3, 4}));  // blanks after a separator
  EXPECT_EQ(ParseRect(L"10;20x30|40"), (Rect{10, 20, 30, 40}));  // any one character separates
  EXPECT_EQ(ParseRect(L"1,2"), (Rect{1, 2, 0, 0}));  // missing numbers stay 0
  EXPECT_EQ(ParseRect(L"1,,3,4"), (Rect{1, 0, 3, 4}));
  // Geometry past 2^20 is held there (found by fuzzing: a text padding of
  // 2^31 - 1 overflowed when the label added its position).
  EXPECT_EQ(ParseRect(L"2147483647,-2147483648,99999999999,1048576"),
            (Rect{kMaxLayoutNumber, -kMaxLayoutNumber, kMaxLayoutNumber, 1048576}));
  EXPECT_EQ(ParseSize(L"-1048577,1048577"), (Size{-kMaxLayoutNumber, kMaxLayoutNumber}));
  EXPECT_EQ(ParseRect(L""), (Rect{}));
  EXPECT_EQ(ParseRect(L"-5,-6,99999999999,7"), (Rect{-5, -6, kMaxLayoutNumber, 7}));
  EXPECT_EQ(ParseSize(L"600,400"), (Size{600, 400}));
  EXPECT_EQ(ParseSize(L"600"), (Size{600, 0}));

  int32_t numbers[3] = {9, 9, 9};
  ParseIntegerList(L"5", numbers, 3);  // every number is written, none read past the end
  EXPECT_EQ(numbers[0], 5);
  EXPECT_EQ(numbers[1], 0);
  EXPECT_EQ(numbers[2], 0);
}

TEST(ValueSyntax, ColorsAreUnsigned32Bit) {
  const struct {
    const wchar_t* text;
    uint32_t value;
  } cases[] = {
      {L"#FF1675FE", 0xFF1675FEu},
      {L"FF1675FE", 0xFF1675FEu},
      {L"0xFFFFFFFF", 0xFFFFFFFFu},
      {L"#ff1675fe", 0xFF1675FEu},
      {L"#FF0000", 0x00FF0000u},  // no alpha byte: fully transparent
      {L"  80FF0000", 0x80FF0000u},  // blanks before the digits
      {L"  #80FF0000", 0u},          // but "#" only comes first
      {L"# 0x10", 0x10u},
      {L"#FF1675FEzz", 0xFF1675FEu},
      {L"#123456789", 0xFFFFFFFFu},  // past 32 bits, not its low 32 bits
      {L"#1FF00FF00", 0xFFFFFFFFu},
      {L"#000000000000000FF", 0xFFu},  // leading zeros are no overflow
      {L"-1", 0xFFFFFFFFu},
      {L"#GG000000", 0u},
      {L"", 0u},
      {L"0x", 0u},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColor(c.text), c.value) << c.text;

  // An image description's mask reads the same way.
  EXPECT_EQ(ParseImageDescription(L"file='a.png' mask='#1FF00FF00'").mask, 0xFFFFFFFFu);
}

#ifdef _WIN32
// On Windows the readings are the C library's own.
TEST(ValueSyntax, IntegersAndColoursReadAsTheSystemsCLibrary) {
  for (const wchar_t* text : {L"12", L" \t\r\n\v\f-7", L"+3px", L"x", L"-", L"", L"2147483647", L"2147483648",
                              L"-2147483648", L"-2147483649", L"99999999999999999999999", L"4294967297", L"0012",
                              L"- 5", L"1,2"}) {
    wchar_t* systemEnd = nullptr;
    const long expected = std::wcstol(text, &systemEnd, 10);
    const wchar_t* end = nullptr;
    EXPECT_EQ(ParseInteger(text, &end), expected) << text;
    EXPECT_EQ(end, systemEnd) << text;
  }
  for (const wchar_t* text : {L"FF1675FE", L"ff1675fe", L"0xFFFFFFFF", L"0XFF", L" \t80FF0000", L"FF0000", L"123456789",
                              L"1FF00FF00", L"000000000000000FF", L"-1", L"+10", L"GG", L"", L"0x", L"0xg", L"-0x10"}) {
    EXPECT_EQ(ParseColor(text), std::wcstoul(text, nullptr, 16)) << text;
    EXPECT_EQ(ParseColor((L"#" + std::wstring(text)).c_str()), std::wcstoul(text, nullptr, 16)) << text;
  }
}
#endif

TEST(ValueSyntax, Booleans) {
  EXPECT_TRUE(ParseBoolean(L"true"));
  for (const wchar_t* text : {L"TRUE", L"True", L" true", L"true ", L"1", L""})
    EXPECT_FALSE(ParseBoolean(text)) << text;
  for (const wchar_t* text : {L"true", L"TRUE", L"tRuE"}) EXPECT_TRUE(ParseBooleanIgnoringCase(text)) << text;
  for (const wchar_t* text : {L" true", L"yes", L"1", L""}) EXPECT_FALSE(ParseBooleanIgnoringCase(text)) << text;
}

}  // namespace
