/*
 * Tests UserLocaleNames on POSIX: the language and country come from LANG, with en/US when the
 * value is C, POSIX, unset, or has no country part, and LC_ALL is read in preference to LANG.
 * ScopedEnv restores each variable when it goes out of scope.
 */
#include "analytics/system_facts.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace {

using namespace kelvra::usage;

TEST(SystemFactsPosix, LocaleFromTheEnvironment) {
  const std::pair<std::optional<std::wstring>, std::pair<const char*, const char*>> cases[] = {
      {L"zh_CN.UTF-8", {"zh", "CN"}}, {L"pt_BR@euro", {"pt", "BR"}}, {L"C", {"en", "US"}},
      {L"POSIX", {"en", "US"}},       {std::nullopt, {"en", "US"}},  {L"de", {"en", "US"}},
  };
  // LC_ALL and LC_MESSAGES are cleared so that only LANG decides the loop's cases.
  const ScopedEnv all(L"LC_ALL", std::nullopt), messages(L"LC_MESSAGES", std::nullopt);
  for (const auto& [lang, names] : cases) {
    const ScopedEnv scoped(L"LANG", lang);
    const LocaleNames read = UserLocaleNames();
    EXPECT_EQ(read.language, names.first) << (lang ? std::string(lang->begin(), lang->end()) : "(none)");
    EXPECT_EQ(read.country, names.second);
  }
  // LANG still holds whatever value the test run had, and LC_ALL wins over it.
  const ScopedEnv first(L"LC_ALL", L"ja_JP.UTF-8");
  EXPECT_EQ(UserLocaleNames().language, "ja");
}

}  // namespace
