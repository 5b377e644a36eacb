/*
 * Checks ObjectNode's JSON output and the rules its setters keep. Members serialize sorted by the
 * bytes of their names, and non-finite numbers become null. Strings get exactly seven escapes. A
 * refused string leaves the earlier value in place and writes one line to standard error. It also
 * covers the UTF-8 check behind string values, deep copying through MergeFrom and copy
 * construction, and PropertiesNode dropping objects passed to SetObject, even when called through
 * an ObjectNode reference.
 */
#include "analytics/core/object_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "analytics/core/utf8_validation.h"
#include "support/standard_error_capture.h"
#include "utils/local_time.h"

namespace {

using usage_analytics::PropertiesNode;
using usage_analytics::utils::IsValidUtf8;
using usage_analytics::utils::ObjectNode;

// Byte order puts '$' (0x24) before '_' (0x5F) before lowercase letters, and a name whose first
// byte is 0x80 or above after all ASCII names, so insertion order plays no part.
TEST(ObjectNode, MembersInByteOrderOfTheirNames) {
  ObjectNode node;
  node.SetString("distinct_id", "d");
  node.SetString("b", "2");
  node.SetString("a", "1");
  node.SetString("_track_id", "t");
  node.SetString("$os", "Windows");
  node.SetString("\xC3\xA9", "high byte sorts last");
  EXPECT_EQ(node.ToJson(),
            "{\"$os\":\"Windows\",\"_track_id\":\"t\",\"a\":\"1\",\"b\":\"2\",\"distinct_id\":\"d\","
            "\"\xC3\xA9\":\"high byte sorts last\"}");
}

TEST(ObjectNode, ValuesOfEveryKind) {
  ObjectNode inner;
  inner.SetString("$lib", "cpp");
  ObjectNode node;
  // The float is widened first, so the stored double is not exactly 3.7; the expected 3.7 shows
  // output is rounded to a few significant digits rather than printed in full.
  node.SetNumber("float", static_cast<double>(3.7f));
  node.SetNumber("big", 100000000.0);
  node.SetNumber("small", 0.0000001);
  // The expected texts follow six significant digits in the %g style: 1234567 becomes 1.23457e+06
  // and 100000000.0 becomes 1e+08, while the int32 values below print exactly with no exponent.
  node.SetNumber("millions", 1234567.0);
  node.SetNumber("half", 12.5);
  node.SetNumber("int", int32_t{100000000});
  node.SetNumber("negative", int32_t{-42});
  node.SetBool("yes", true);
  node.SetBool("no", false);
  // The quote inside the second item is escaped in list output just as in a string member, and an
  // empty list gives [].
  node.SetList("list", {"a", "b\"c"});
  node.SetList("empty_list", {});
  node.SetObject("lib", inner);
  EXPECT_EQ(node.ToJson(),
            "{\"big\":1e+08,\"empty_list\":[],\"float\":3.7,\"half\":12.5,\"int\":100000000,"
            "\"lib\":{\"$lib\":\"cpp\"},\"list\":[\"a\",\"b\\\"c\"],\"millions\":1.23457e+06,"
            "\"negative\":-42,\"no\":false,\"small\":1e-07,\"yes\":true}");
  EXPECT_EQ(ObjectNode().ToJson(), "{}");
}

TEST(ObjectNode, NumbersWithoutJsonFormAreNull) {
  ObjectNode node;
  // JSON has no infinity or NaN, so both are written as null rather than as a token that would
  // make the text unparsable.
  node.SetNumber("inf", HUGE_VAL);
  node.SetNumber("nan", std::nan(""));
  EXPECT_EQ(node.ToJson(), "{\"inf\":null,\"nan\":null}");
}

TEST(ObjectNode, DateTimeInLocalTimeWithMilliseconds) {
  const int64_t seconds = 1680678489;  // some moment in April 2023
  const Utils::LocalTime local = Utils::ToLocalTime(seconds);
  char expected[64];
  std::snprintf(expected, sizeof expected, "{\"$time\":\"%04d-%02d-%02d %02d:%02d:%02d.010\"}",
                local.year, local.month, local.day, local.hour, local.minute, local.second);
  ObjectNode node;
  // The third argument is milliseconds: 10 appears as .010, zero-padded to three digits after the
  // local-time seconds built by snprintf above.
  node.SetDateTime("$time", seconds, 10);
  EXPECT_EQ(node.ToJson(), expected);
  EXPECT_EQ(local.year, 2023);
}

TEST(ObjectNode, SevenEscapesAndNothingElse) {
  ObjectNode node;
  // SetValue with ValueNode::String is used because SetString refuses the 0x01 and 0x7F bytes.
  // Those bytes, the slash and the multibyte text pass through unescaped; only quote, backslash,
  // b, t, n, f and r get a backslash.
  node.SetValue("s", usage_analytics::utils::ValueNode::String(
                         std::string("q\" b\\ \b\t\n\f\r \x01 \x7F \xE8\xA7\x86 /")));
  EXPECT_EQ(node.ToJson(),
            std::string("{\"s\":\"q\\\" b\\\\ \\b\\t\\n\\f\\r \x01 \x7F \xE8\xA7\x86 /\"}"));
}

TEST(ObjectNode, StringRefusalsLeaveTheEarlierValue) {
  ObjectNode node;
  node.SetString("v", "old");
  // 8192 bytes is the longest accepted string, and one byte more is refused with the whole value
  // echoed in the message.
  const std::string longest(8192, 'x');
  const std::string tooLong(8193, 'x');
  {
    StandardErrorCapture errors;
    node.SetString("v", tooLong);
    EXPECT_EQ(errors.Text(), "String property 'v' is too long, value: " + tooLong + "\n");
  }
  EXPECT_EQ(node.Find("v")->text(), "old");
  {
    StandardErrorCapture errors;
    node.SetString("v", "bad\x7F");
    // A refused string under a new key adds no member at all, as the nullptr from Find below
    // shows.
    node.SetString("w", "\xC0\x80");
    EXPECT_EQ(errors.Text(),
              "String property 'v' is not valid UTF-8 string, value: bad\x7F\n"
              "String property 'w' is not valid UTF-8 string, value: \xC0\x80\n");
  }
  EXPECT_EQ(node.Find("v")->text(), "old");
  EXPECT_EQ(node.Find("w"), nullptr);
  StandardErrorCapture errors;
  node.SetString("v", longest);
  // An empty string is valid and within length, so it is stored without any error line.
  node.SetString("e", "");
  EXPECT_EQ(node.Find("v")->text(), longest);
  EXPECT_NE(node.Find("e"), nullptr);
  EXPECT_EQ(errors.Text(), "");
}

TEST(ObjectNode, Utf8Rule) {
  struct Utf8Case {
    std::string text;
    bool valid;
  };
  // Tab, LF and CR pass while NUL, 0x01 and DEL are refused, although each is a single well-formed
  // byte. Overlong forms, surrogates, values past the top scalar and cut-off or broken sequences
  // are refused as well.
  const Utf8Case cases[] = {
      {"", true},
      {"plain ascii ~", true},
      {"tab\tlf\ncr\r", true},
      {"\xC3\xA9", true},                  // é
      {"\xF0\x9F\x8E\xAC", true},          // four-byte emoji
      {"\xE8\xA7\x86\xE9\xA2\x91", true},  // 视频
      {"\xEE\x80\x80\xEF\xBF\xBF", true},
      {"\xF4\x8F\xBF\xBF", true},          // highest scalar value
      {std::string("\0", 1), false},
      {"\x01", false},
      {"\x7F", false},
      {"\xC0\x80", false},      // overlong zero
      {"\xC1\xBF", false},
      {"\xED\xA0\x80", false},  // surrogate
      {"\xE0\x9F\xBF", false},  // overlong three-byte
      {"\xF0\x8F\xBF\xBF", false},
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\x80", false},
      {"\xC3", false},          // cut off
      {"\xE8\xA7", false},
      {"\xF0\x9F\x8E", false},
      {"\xC3\x28", false},
  };
  // PrintToString names the failing case with its bytes escaped, since the raw bytes may not
  // display.
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(ObjectNode, MergeReplacesAndCopiesDeeply) {
  ObjectNode inner;
  inner.SetString("k", "v1");
  ObjectNode target;
  target.SetString("keep", "1");
  target.SetString("same", "old");
  ObjectNode source;
  source.SetString("same", "new");
  source.SetObject("inner", inner);
  // MergeFrom overwrites members of the same name and adds new ones, leaving members found only in
  // the target untouched.
  target.MergeFrom(source);
  inner.SetString("k", "v2");  // the copies do not follow the original
  ObjectNode copy = target;
  // Erasing from the source after the merge shows the target holds its own copy of the nested
  // object, not one shared with the source.
  source.Erase("inner");
  EXPECT_EQ(target.ToJson(), "{\"inner\":{\"k\":\"v1\"},\"keep\":\"1\",\"same\":\"new\"}");
  EXPECT_EQ(copy.ToJson(), target.ToJson());
}

TEST(PropertiesNode, NeverHoldsAnObject) {
  ObjectNode inner;
  inner.SetString("k", "v");
  PropertiesNode properties;
  properties.SetString("a", "1");
  // PropertiesNode ignores SetObject, and the call below through an ObjectNode reference is
  // ignored too, so the rule does not depend on the static type.
  properties.SetObject("o", inner);
  ObjectNode& asObject = properties;
  asObject.SetObject("p", inner);
  EXPECT_EQ(properties.ToJson(), "{\"a\":\"1\"}");
}

}  // namespace
