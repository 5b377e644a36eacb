// Texts in the ANSI code page reach the server as UTF-8, whichever code page
// the system uses: the test takes a character that code page can write (its
// bytes made by the system itself) and expects that character in UTF-8.
#include "analytics/normalize_utf8.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "analytics/core/utf8_validation.h"
#include "analytics/record_properties.h"

namespace {

using namespace kelvra::usage;

struct Candidate {
  const wchar_t* wide;
  const char* utf8;
};

// Western, Cyrillic, Greek, Chinese, Japanese, Korean: one of them fits any
// common ANSI code page.
const Candidate kCandidates[] = {
    {L"caf\u00E9", "caf\xC3\xA9"},      {L"\u0416\u0443\u043A", "\xD0\x96\xD1\x83\xD0\xBA"},
    {L"\u03A9\u03BC", "\xCE\xA9\xCE\xBC"}, {L"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
    {L"\u3042\u3044", "\xE3\x81\x82\xE3\x81\x84"}, {L"\uD55C\uAE00", "\xED\x95\x9C\xEA\xB8\x80"},
};

// `wide` in the ANSI code page, when it can be written there exactly and the
// bytes are not UTF-8 by chance; else empty.
std::string InAnsiCodePage(const wchar_t* wide) {
  char bytes[64];
  BOOL usedDefault = FALSE;
  const int count = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, bytes, sizeof bytes, nullptr,
                                        &usedDefault);
  if (count <= 1 || usedDefault) return {};
  std::string text(bytes, static_cast<size_t>(count - 1));
  return usage_analytics::utils::IsValidUtf8(text) ? std::string() : text;
}

TEST(NormalizeUtf8Win32, AnsiTextsBecomeUtf8) {
  if (GetACP() == CP_UTF8) GTEST_SKIP() << "the ANSI code page is UTF-8: no text is in it but not UTF-8";
  size_t tried = 0;
  for (const Candidate& candidate : kCandidates) {
    const std::string ansi = InAnsiCodePage(candidate.wide);
    if (ansi.empty()) continue;
    ++tried;
    SCOPED_TRACE(candidate.utf8);
    EXPECT_EQ(NormalizeUtf8(ansi), candidate.utf8);
    EXPECT_EQ(NormalizeUtf8(candidate.utf8), candidate.utf8);  // already UTF-8: unchanged

    QzEventClick click;
    click.name = ansi + " propos";
    EXPECT_EQ(ClickProperties(click).Find("qz_name")->text(), std::string(candidate.utf8) + " propos");
  }
  EXPECT_GT(tried, 0u) << "no candidate fits code page " << GetACP();
}

}  // namespace
