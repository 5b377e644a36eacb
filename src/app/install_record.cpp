/*
 * Reads and writes the installation record under the user's registry key. From it, and from the
 * administrator rights of the console user and of this process, it derives the folder to propose.
 * ReadInstallRecord fills the record that DefaultInstallFolder, InstallFolderFromChoice and
 * IsOverrideOff consult. DefaultInstallFolder also refills the privileges it is given. Folders are
 * compared through IsSameFolder, not as text, so two spellings of one folder match.
 */
#include "app/install_record.h"

#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/profile_access.h"
#include "utils/registry.h"
#include "utils/relative_path.h"
#include "utils/session_info.h"
#include "utils/special_folders.h"

const wchar_t kInstallRecordKey[] = L"Software\\KelvraSoft\\PXVideoTools";

namespace {

constexpr wchar_t kProductFolder[] = L"PXVideoTools";

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
  return folder + Utils::kPathSeparator + name;
}

}  // namespace

std::wstring DefaultUninstallerPath(const std::wstring& installFolder) {
  return Joined(installFolder, L"uninst.ep");
}

void ReadInstallRecord(InstallRecord& record) {
  // Cleared first, so a value missing from the registry leaves an empty field rather than an
  // earlier one.
  record = {};
  record.InstallPath = Utils::ReadUserText(kInstallRecordKey, L"InstallPath").value_or(L"");
  record.UnInstallEp = Utils::ReadUserText(kInstallRecordKey, L"UnInstallEp").value_or(L"");
  // Example: InstallPath "C:\X" with no recorded uninstaller gives "C:\X" plus separator plus
  // "uninst.ep". With no InstallPath either, both fields stay empty.
  if (record.UnInstallEp.empty() && !record.InstallPath.empty())
    record.UnInstallEp = DefaultUninstallerPath(record.InstallPath);
}

void WriteInstallRecord(const std::wstring& installFolder, const std::wstring& reportedUninstaller) {
  // Failures are silent: the record is a convenience for the next run.
  Utils::WriteUserText(kInstallRecordKey, L"InstallPath", installFolder);
  const std::wstring uninstaller =
      reportedUninstaller.empty() ? DefaultUninstallerPath(installFolder) : reportedUninstaller;
  if (Utils::FileExists(uninstaller))
    Utils::WriteUserText(kInstallRecordKey, L"UnInstallEp", uninstaller);
}

std::wstring DefaultInstallFolder(const InstallRecord& record, InstallerPrivileges& privileges) {
  privileges = {};
  std::wstring consoleUser;
  Utils::GetConsoleUserName(consoleUser);
  privileges.ConsoleUserIsAdmin = Utils::IsUserAdmin(consoleUser);
  privileges.ProcessIsAdmin = Utils::IsProcessAdmin();

  // An intact earlier installation keeps its folder.
  if (!record.InstallPath.empty() && Utils::FileExists(record.UnInstallEp))
    return record.InstallPath;
  return NewInstallFolder(privileges);
}

std::wstring NewInstallFolder(const InstallerPrivileges& privileges, SpecialFolderLookup specialFolder) {
  std::wstring base, appData;
  // All three conditions must hold; otherwise the program-files lookups decide.
  if (privileges.ConsoleUserIsAdmin && privileges.ProcessIsAdmin && Utils::GetAppDataFolder(appData))
    base = Joined(appData, L"kelvra");
  else if (!specialFolder(Utils::kCsidlProgramFilesX86, base))
    specialFolder(Utils::kCsidlProgramFiles, base);
  // Without any base the bare product name is proposed; the user can change it.
  return base.empty() ? std::wstring(kProductFolder) : Joined(base, kProductFolder);
}

bool IsSameFolder(const std::wstring& first, const std::wstring& second) {
  std::wstring relative;
  return Utils::RelativeFolderPath(first, second, relative) && relative == L".";
}

std::wstring InstallFolderFromChoice(const InstallRecord& record, InstallerPrivileges& privileges,
                                     const std::wstring& choice) {
  const std::wstring defaultFolder = DefaultInstallFolder(record, privileges);
  // Returning the default itself keeps the product folder from being appended a second time when
  // the user keeps the proposed folder.
  if (IsSameFolder(defaultFolder, choice)) return defaultFolder;
  std::wstring folder = choice;
  // Windows takes "/" for "\"; on POSIX "\" is an ordinary character.
  if (Utils::kPathSeparator == L'\\')
    for (wchar_t& c : folder)
      if (c == L'/') c = L'\\';
  // Example on Windows: "D:/Apps" becomes "D:\Apps\" and then gets the product folder appended. An
  // empty choice yields just a separator and the product folder.
  if (folder.empty() || folder.back() != Utils::kPathSeparator) folder += Utils::kPathSeparator;
  return folder + kProductFolder;
}

bool IsOverrideOff(const InstallRecord& record, const std::wstring& folder) {
  // Only the recorded folder's settings are consulted; any other folder is never override-off.
  if (!IsSameFolder(record.InstallPath, folder)) return false;
  // A missing file or key reads as "true", so only an exact "false" turns the override off.
  return Utils::ReadProfileString(L"Uninstall", L"IsOverride", L"true", 20,
                                  Joined(folder, L"set.ini")) == L"false";
}
