#include "workflow/download_installer.h"

#include "utils/diag_log.h"
#include "app/installer_settings.h"
#include "download/downloader_factory.h"
#include "install/uninstall_step.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/work_folder.h"

namespace {

// One process-wide text: the package path of the last failed or finished
// attempt, deleted when the next one ends.
std::mutex rememberedMutex;
std::wstring rememberedPath;

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

}  // namespace

CDownloadInstaller::CDownloadInstaller(DownloadCallback window) : window_(std::move(window)) {}

CDownloadInstaller::~CDownloadInstaller() {
  ending_ = true;
  // The stages call one another (the uninstaller starts the download, the
  // download starts the setup): the uninstaller goes first, then the
  // downloader, then the setup runner, each waiting for its worker.
  uninstaller_.reset();
  downloader_.reset();
  installer_.reset();
  // A package that was still running when its result came (Windows keeps a
  // running program's file) has ended by now: it goes too.
  std::lock_guard<std::mutex> lock(rememberedMutex);
  if (!rememberedPath.empty() && Utils::RemoveFile(rememberedPath)) rememberedPath.clear();
}

std::wstring CDownloadInstaller::PackagePath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return choices_.folder + Utils::kPathSeparator + L"__Package_" + InstallerSettings::AppName + L".exe";
}

std::wstring CDownloadInstaller::DownloadPath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return downloadPath_;
}

std::wstring CDownloadInstaller::RememberedFailedPath() {
  std::lock_guard<std::mutex> lock(rememberedMutex);
  return rememberedPath;
}

void CDownloadInstaller::Setup(const Choices& choices) {
  std::lock_guard<std::mutex> lock(mutex_);
  choices_ = choices;
}

void CDownloadInstaller::Start() {
  const std::wstring packagePath = PackagePath();
  DIAG_LOG(L"DL_TYPE=%d\r\n", InstallerSettings::DownloadType);
  Choices choices;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    choices = choices_;
  }
  if (!downloader_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      downloadPath_ = packagePath;
    }
    downloader_ = CreateDownloader(
        InstallerSettings::DownloadType,
        [this](int code, double value, const std::wstring& text) { OnDownloadEvent(code, value, text); },
        choices.url, packagePath);
  }
  if (!installer_)
    installer_ = std::make_unique<CInstaller>(
        [this](int code, double value, const std::wstring& text) { OnSetupEvent(code, value, text); },
        Quoted(DownloadPath()), choices.folder, choices.quickLaunch, choices.desktopShortcut,
        choices.consoleUserIsAdmin);
  installer_->SetFolder(choices.folder);
  installer_->SetDesktopShortcut(choices.desktopShortcut);
  installer_->SetQuickLaunch(choices.quickLaunch);
  installer_->SetAdmin(choices.consoleUserIsAdmin);
  installer_->SetAuthorization(choices.processIsAdmin);
  installer_->SetLanguage(choices.language);

  // An earlier attempt's uninstaller goes first (waiting for it), so its copy
  // is free to be replaced.
  replacingUninstaller_ = true;
  uninstaller_.reset();
  replacingUninstaller_ = false;
  uninstallEnded_ = false;
  uninstaller_ = StartEarlierUninstall(
      choices.uninstallerPath,
      [this](int code, double value, const std::wstring& text) { OnUninstallEvent(code, value, text); });
  if (!uninstaller_) downloader_->StartDownload();
}

void CDownloadInstaller::DropPackage() {
  const std::wstring package = DownloadPath();
  Utils::RemoveFile(package);
  std::lock_guard<std::mutex> lock(rememberedMutex);
  if (!rememberedPath.empty() && rememberedPath != package) Utils::RemoveFile(rememberedPath);
  rememberedPath = package;
}

void CDownloadInstaller::OnDownloadEvent(int code, double value, const std::wstring& text) {
  window_(code, value, text);
  switch (code) {
    case DL_CODE_START: {
      std::wstring folder;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        folder = choices_.folder;
      }
      Utils::CreateFolderTree(folder);
      DIAG_LOG(L"DL_CODE_START\r\n");
      break;
    }
    case DL_CODE_PROGRESS:
      DIAG_LOG(L"DL_CODE_PROGRESS\r\n");
      break;
    case DL_CODE_SUCCESS:
      DIAG_LOG(L"DOWNLOAD_SUCCESS\r\n");
      if (!ending_) installer_->StartSetup();
      DIAG_LOG(L"DL_CODE_SUCCESS\r\n");
      break;
    case DL_CODE_FAIL:
      DropPackage();
      DIAG_LOG(L"DL_CODE_FAIL\r\n");
      break;
    case DL_CODE_RETRY:
      DIAG_LOG(L"DL_CODE_RETRY\r\n");
      if (!ending_) downloader_->StartDownload();
      break;
    default:
      break;
  }
}

void CDownloadInstaller::OnSetupEvent(int code, double value, const std::wstring& text) {
  window_(code, value, text);
  switch (code) {
    case IST_CODE_START:
      DIAG_LOG(L"IST_CODE_START\r\n");
      break;
    case IST_CODE_SUCCESS:
      DropPackage();
      DIAG_LOG(L"INSTALL_SUCCESS\r\n");
      break;
    case IST_CODE_FAIL:
      DropPackage();
      DIAG_LOG(L"IST_CODE_FAIL\r\n");
      break;
    default:
      break;
  }
}

void CDownloadInstaller::OnUninstallEvent(int code, double value, const std::wstring& text) {
  // Only the current step's first result counts: an earlier attempt's
  // uninstaller reporting while it is replaced, or a failure after the step
  // has ended (a success that already started the download), would end an
  // attempt that goes on without the window.
  const bool failure = code == UNIST_CODE_FAIL || code == UNIST_CODE_ERROR;
  if (replacingUninstaller_ || (failure && uninstallEnded_)) {
    DIAG_LOG(L"uninstaller event %d after its step ended: ignored\r\n", code);
    return;
  }
  window_(code, value, text);
  switch (code) {
    case UNIST_CODE_START:
      DIAG_LOG(L"UNIST_CODE_START\r\n");
      break;
    case UNIST_CODE_PROGRESS:
      DIAG_LOG(L"UNIST_CODE_PROGRESS\r\n");
      break;
    case UNIST_CODE_SUCCESS:
      DIAG_LOG(L"UNIST_CODE_SUCCESS\r\n");
      // A failure already ended the attempt, or the download already runs.
      if (!uninstallEnded_.exchange(true) && !ending_) downloader_->StartDownload();
      break;
    case UNIST_CODE_FAIL:
      DIAG_LOG(L"UNIST_CODE_FAIL\r\n");
      uninstallEnded_ = true;
      break;
    case UNIST_CODE_ERROR:
      DIAG_LOG(L"UNIST_CODE_ERROR\r\n");
      uninstallEnded_ = true;
      break;
    default:
      break;
  }
}
