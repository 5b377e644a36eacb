/*
 * Works out where the analytics files live. A state file named in the pointer file wins and
 * supplies the directory; otherwise a per-application folder under the base folder is built. The
 * one-argument form supplies the module's own Set.ini and the system base folder, unless a test
 * override, guarded by its own mutex, replaces both.
 */
#include "analytics/analytics_files.h"

#include <algorithm>
#include <mutex>

#include "analytics/system_facts.h"
#include "utils/module_path.h"
#include "utils/profile_access.h"

namespace kelvra::usage {
namespace {

constexpr size_t kProfileBuffer = 128;

struct BaseFolderOverride {
  std::mutex mutex;
  std::optional<std::wstring> folder;
};

BaseFolderOverride& Override() {
  // Never destroyed, so the lock stays usable for calls made during process exit.
  static BaseFolderOverride* const state = new BaseFolderOverride;
  return *state;
}

std::wstring WithSystemSeparators(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', Utils::kPathSeparator);
  return path;
}

}  // namespace

AnalyticsFiles LocateAnalyticsFiles(const std::wstring& appName, const std::wstring& pointerFile,
                                    const std::wstring& baseFolder) {
  const std::wstring named =
      pointerFile.empty()
          ? std::wstring()
          : WithSystemSeparators(
                Utils::ReadProfileString(L"Install", L"QZUsageAnalyticsIni", L"", kProfileBuffer, pointerFile));
  // A named file counts only if it contains a separator: "d/s.ini" gives the directory "d" plus
  // the separator, while a bare name or an empty one falls through.
  const size_t last = named.rfind(Utils::kPathSeparator);
  if (last != std::wstring::npos) return {named.substr(0, last + 1), named};

  // Without a base folder the files would land at the root of the drive:
  // the tracker then keeps none.
  if (baseFolder.empty()) return {};
  const wchar_t separator = Utils::kPathSeparator;
  const std::wstring directory = baseFolder + separator + L"QZLocal" + separator + appName + separator;
  return {directory, directory + appName + L"_QZSConfigure.ini"};
}

AnalyticsFiles LocateAnalyticsFiles(const std::wstring& appName) {
  {
    BaseFolderOverride& state = Override();
    std::lock_guard lock(state.mutex);
    // The override skips the pointer file entirely, so an empty override folder yields empty
    // paths.
    if (state.folder) return LocateAnalyticsFiles(appName, std::wstring(), *state.folder);
  }
  std::wstring module = WithSystemSeparators(Utils::ModuleFilePath());
  module.erase(module.rfind(Utils::kPathSeparator) + 1);  // npos + 1 clears it all
  // Ensures a trailing separator, so that "Set.ini" is appended as a file inside the module's
  // folder.
  if (module.empty() || module.back() != Utils::kPathSeparator) module += Utils::kPathSeparator;
  return LocateAnalyticsFiles(appName, module + L"Set.ini", SystemAnalyticsBaseFolder());
}

void SetAnalyticsBaseFolderForTesting(std::optional<std::wstring> folder) {
  BaseFolderOverride& state = Override();
  std::lock_guard lock(state.mutex);
  state.folder = std::move(folder);
}

}  // namespace kelvra::usage
