// Texts in the ANSI code page (1252 under Wine here) reach the server as UTF-8.
#include "analytics/normalize_utf8.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "analytics/record_properties.h"

namespace {

using namespace kelvra::usage;

TEST(NormalizeUtf8Win32, AnsiTextsBecomeUtf8) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs the Western European ANSI code page";
  EXPECT_EQ(NormalizeUtf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(NormalizeUtf8("caf\xC3\xA9"), "caf\xC3\xA9");  // already UTF-8: unchanged

  QzEventClick click;
  click.name = "\xC0 propos";  // "À propos" in code page 1252
  EXPECT_EQ(ClickProperties(click).Find("qz_name")->text(), "\xC3\x80 propos");
}

}  // namespace
