/*
 * Checks that SystemAnalyticsBaseFolder picks the local application data folder for Windows 7
 * version numbers and the common documents folder for XP numbers, comparing long forms of the
 * paths against the shell's folders. UserLocaleNames must give language and country names of
 * plausible length.
 */
#include "analytics/system_facts.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include "utils/platform_info.h"

namespace {

using namespace kelvra::usage;

std::wstring LongForm(const std::wstring& path) {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD length = GetLongPathNameW(path.c_str(), buffer, MAX_PATH);
  // GetLongPathNameW returns 0 on failure and the required size when the buffer is too small, so
  // both cases give an empty string.
  return length && length < MAX_PATH ? buffer : L"";
}

std::wstring ShellFolder(int csidl) {
  wchar_t buffer[MAX_PATH] = {};
  // An empty result on failure makes the comparison fail instead of crashing.
  return SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE) ? LongForm(buffer) : L"";
}

TEST(SystemFactsWin32, BaseFolderByWindowsVersion) {
  Utils::SetWindowsVersionReaderForTesting([] { return Utils::WindowsVersionNumbers{true, 6, 1, 7601}; });
  const std::wstring seven = SystemAnalyticsBaseFolder();
  Utils::SetWindowsVersionReaderForTesting([] { return Utils::WindowsVersionNumbers{true, 5, 1, 2600}; });
  const std::wstring xp = SystemAnalyticsBaseFolder();
  // Reset before the assertions so a failure cannot leave the fake version reader active.
  Utils::SetWindowsVersionReaderForTesting({});

  ASSERT_FALSE(seven.empty());
  EXPECT_EQ(LongForm(seven), ShellFolder(CSIDL_LOCAL_APPDATA));
  EXPECT_EQ(LongForm(xp), ShellFolder(CSIDL_COMMON_DOCUMENTS));
  // The short form never holds a blank.
  EXPECT_EQ(seven.find(L' '), std::wstring::npos) << seven;
  EXPECT_EQ(xp.find(L' '), std::wstring::npos) << xp;
}

TEST(SystemFactsWin32, LocaleNames) {
  const LocaleNames names = UserLocaleNames();
  // The names must be at least 2 and below 16 characters long.
  EXPECT_GE(names.language.size(), 2u);
  EXPECT_LT(names.language.size(), 16u);
  EXPECT_GE(names.country.size(), 2u);
  EXPECT_LT(names.country.size(), 16u);
}

}  // namespace
