/*
 * Builds the paths of the installation's settings file and the per-user analytics state file, and
 * writes the installer's entries into them. WriteLocalStateFiles fills the settings file first. It
 * then writes state only when the state folder exists or can be created. AppDataStateFolder
 * returns an empty path when no base folder is known.
 */
#include "app/local_state_files.h"

#include <clocale>
#include <cwchar>

#include "utils/diag_log.h"
#include "utils/module_path.h"
#include "utils/platform_info.h"
#include "utils/profile_access.h"
#include "utils/special_folders.h"
#include "utils/work_folder.h"

namespace {

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
  return folder + Utils::kPathSeparator + name;
}

std::wstring LocalTimeText() {
  const DiagStamp now = CaptureDiagStamp();
  wchar_t text[32];
  // Every field except the year is zero-padded to two digits.
  swprintf(text, 32, L"%d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
           now.minute, now.second);
  return text;
}

}  // namespace

std::wstring AppDataStateFolder() {
  std::wstring base;
  if (!Utils::GetAppDataFolder(base) && !Utils::GetSpecialFolder(Utils::kCsidlCommonDocuments, base))
    return {};  // a bare "\KelvraData" would land at the root of the drive
  return Joined(Joined(base, L"KelvraData"), L"PXVideoTools");
}

std::wstring AnalyticsStateFile() { return Joined(AppDataStateFolder(), L"QZUsageAnalytics.ini"); }

std::wstring InstallSettingsFile(const std::wstring& installFolder) { return Joined(installFolder, L"set.ini"); }

void WriteLocalStateFiles(const std::wstring& installFolder) {
  const std::wstring settings = InstallSettingsFile(installFolder);
  // Refused (null) by run times without that locale, which then keep theirs.
  std::setlocale(LC_ALL, "en_GB.UTF-8");

  Utils::WriteProfileString(L"Install", L"APPStore", Utils::FileNamePart(Utils::ModuleFilePath()),
                            settings);
  Utils::WriteProfileString(L"Install", L"AppName", L"PXVideoTools", settings);
  // Each call writes a new identifier, replacing any earlier one in that file.
  Utils::WriteProfileString(L"Install", L"DeviceID", Utils::NewGuidText(), settings);

  const std::wstring stateFolder = AppDataStateFolder();
  // Any result other than 1 skips both state writes, while the settings entries already written
  // stay.
  if (stateFolder.empty() || Utils::CreateFolderTree(stateFolder) != 1) return;
  const std::wstring stateFile = Joined(stateFolder, L"QZUsageAnalytics.ini");
  Utils::WriteProfileString(L"Install", L"QZUsageAnalyticsIni", stateFile, settings);
  Utils::WriteProfileString(L"Init", L"UpdateTime", LocalTimeText(), stateFile);
}
