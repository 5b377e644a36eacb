/*
 * Answers the system facts from Win32: a shell folder chosen by Windows version and shortened to
 * its 8.3 form, the user-default locale's ISO names, and the primary screen's metrics.
 */
#include <windows.h>
#include <shlobj.h>

#include "analytics/system_facts.h"
#include "utils/platform_info.h"

namespace kelvra::usage {
namespace {

std::string LocaleText(LCTYPE type) {
  char buffer[16] = {};
  // GetLocaleInfoA returns 0 on failure, including when the name does not fit in 16 bytes, which
  // gives an empty text.
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer) <= 0) return {};
  return buffer;
}

}  // namespace

std::wstring SystemAnalyticsBaseFolder() {
  const Utils::WindowsVersionNumbers version = Utils::CurrentWindowsVersionNumbers();
  // Windows 7 is 6.1, so 6.0 falls back to the common documents folder.
  const bool sevenOrLater = version.major > 6 || (version.major == 6 && version.minor >= 1);
  wchar_t folder[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, folder, sevenOrLater ? CSIDL_LOCAL_APPDATA : CSIDL_COMMON_DOCUMENTS,
                               FALSE))
    return {};
  wchar_t shortForm[MAX_PATH] = {};
  const DWORD length = GetShortPathNameW(folder, shortForm, MAX_PATH);
  // A return of MAX_PATH or more is the size the short form would need.
  if (length == 0 || length >= MAX_PATH) return {};
  return shortForm;
}

LocaleNames UserLocaleNames() {
  return {LocaleText(LOCALE_SISO639LANGNAME), LocaleText(LOCALE_SISO3166CTRYNAME)};
}

ScreenSize PrimaryScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

}  // namespace kelvra::usage
