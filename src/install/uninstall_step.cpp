#include "install/uninstall_step.h"

#include "app/installer_settings.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/work_folder.h"

std::wstring UninstallerCopyPath() {
  const std::wstring folder = Utils::GetWorkFolder();
  if (folder.empty()) return {};
  // The work folder ends with a separator already; the doubled one is harmless.
  return folder + Utils::kPathSeparator + InstallerSettings::AppName + L"_un_asa.exe";
}

std::unique_ptr<UnInstaller> StartEarlierUninstall(const std::wstring& uninstallerPath,
                                                   InstallCallback callback) {
  if (uninstallerPath.empty() || !Utils::FileExists(uninstallerPath)) return nullptr;
  std::wstring copyPath = UninstallerCopyPath();
  // A failed copy must not leave an older copy to be run in its place: the
  // worker then finds nothing to run and reports it.
  if (!copyPath.empty() && !Utils::CopyFileReplacing(uninstallerPath, copyPath)) copyPath.clear();
  const std::wstring product =
      InstallerSettings::InsNew ? InstallerSettings::AppName + L".exe" : L"";
  auto uninstaller = std::make_unique<UnInstaller>(std::move(callback), copyPath,
                                                   Utils::FolderPart(uninstallerPath), product);
  uninstaller->Start();
  return uninstaller;
}
