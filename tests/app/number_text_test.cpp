#include "app/number_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The decimal reading keeps the rules the command line's scale always had:
// correctly rounded, the longest numeric prefix, nothing for a value out of
// range, but a subnormal value is a value.
TEST(NumberText, DecimalPrefixes) {
  const struct {
    const wchar_t* text;
    std::optional<double> expected;
  } cases[] = {
      {L"0.1", 0.1},
      {L"  -2.5e1x", -25.0},
      {L"+.5", 0.5},
      {L"5.", 5.0},
      {L"7e", 7.0},
      {L"7e+", 7.0},
      {L"123.456e-2", 1.23456},
      {L"1.7976931348623158e308", 1.7976931348623157e308},
      {L"4e-320", 3.999955468730732e-320},
      {L"-0", -0.0},
      {L"0e5", 0.0},
      {L"1.7976931348623159e308", std::nullopt},
      {L"1e400", std::nullopt},
      {L"1e-400", std::nullopt},
      {L".", std::nullopt},
      {L"-", std::nullopt},
      {L"abc", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDecimalPrefix(c.text), c.expected) << std::wstring(c.text);
  }
}

}  // namespace
