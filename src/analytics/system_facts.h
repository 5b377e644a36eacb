// What the tracker asks the system: where its files go, the user's locale
// and the primary screen's size. POSIX answers from the environment (see
// docs/decisions.md).
#pragma once
#include <string>

namespace kelvra::usage {

// Windows: the short (8.3) form of the local application-data folder on
// Windows 7 and later, of the common documents folder before; empty when
// unknown. POSIX: the application-data folder (Utils::GetAppDataFolder).
std::wstring SystemAnalyticsBaseFolder();

// ISO 639 language and ISO 3166 country of the user's default locale.
struct LocaleNames {
  std::string language;
  std::string country;
};
LocaleNames UserLocaleNames();

struct ScreenSize {
  int width = 0;
  int height = 0;
};
ScreenSize PrimaryScreenSize();

}  // namespace kelvra::usage
