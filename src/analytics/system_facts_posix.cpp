// No shell folders, no user locale record and no screen: the application
// data folder stands in for the base folder, the locale comes from the
// environment's locale name ("zh_CN.UTF-8"; the C locale reads as en_US),
// and a headless process has a screen of 0 × 0 pixels.
#include <cstdlib>

#include "analytics/system_facts.h"
#include "utils/special_folders.h"

namespace kelvra::usage {
namespace {

std::string LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return {};
}

}  // namespace

std::wstring SystemAnalyticsBaseFolder() {
  std::wstring folder;
  return Utils::GetAppDataFolder(folder) ? folder : std::wstring();
}

LocaleNames UserLocaleNames() {
  std::string name = LocaleName();
  name = name.substr(0, name.find_first_of(".@"));
  const size_t underscore = name.find('_');
  if (name.empty() || name == "C" || name == "POSIX" || underscore == std::string::npos || underscore == 0)
    return {"en", "US"};
  // As the system's 16-byte buffers would hold them.
  return {name.substr(0, underscore).substr(0, 15), name.substr(underscore + 1).substr(0, 15)};
}

ScreenSize PrimaryScreenSize() { return {}; }

}  // namespace kelvra::usage
