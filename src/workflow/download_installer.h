// The install job: uninstalls the earlier version when one was handed,
// downloads the package into the installation folder, runs it, and forwards
// every event of the three stages unchanged to the window. One per window;
// its runners are made on first need and kept for later attempts, so a
// retry uses the same kind of downloader.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "download/downloader.h"
#include "install/setup_runner.h"
#include "install/uninstaller.h"

class CDownloadInstaller {
 public:
  struct Choices {
    std::wstring url;
    std::wstring uninstallerPath;  // empty: nothing to uninstall
    std::wstring folder;
    bool desktopShortcut = true;
    bool quickLaunch = true;
    bool consoleUserIsAdmin = true;
    bool processIsAdmin = true;
    std::wstring language;  // the setup's "-inslang"; empty for none
  };

  // `window` receives every event, on the stage's worker thread.
  explicit CDownloadInstaller(DownloadCallback window);
  // Waits for every stage's worker.
  ~CDownloadInstaller();
  CDownloadInstaller(const CDownloadInstaller&) = delete;
  CDownloadInstaller& operator=(const CDownloadInstaller&) = delete;

  // UI thread, between attempts.
  void Setup(const Choices& choices);
  // UI thread: the uninstall step when the handed uninstaller exists, else
  // the download. Returns at once.
  void Start();

  // "<folder>\__Package_<AppName>.exe" of the current choices.
  std::wstring PackagePath() const;
  // Where the downloader writes (fixed by the first attempt).
  std::wstring DownloadPath() const;
  // The package path an earlier failure left behind, if any.
  static std::wstring RememberedFailedPath();

 private:
  void OnDownloadEvent(int code, double value, const std::wstring& text);
  void OnSetupEvent(int code, double value, const std::wstring& text);
  void OnUninstallEvent(int code, double value, const std::wstring& text);
  // Deletes the package and the path an earlier failure left, and remembers
  // this package instead.
  void DropPackage();

  DownloadCallback window_;
  mutable std::mutex mutex_;  // the choices, read by the stages' callbacks
  Choices choices_;
  std::wstring downloadPath_;
  std::unique_ptr<CDownloader> downloader_;
  std::unique_ptr<CInstaller> installer_;
  std::unique_ptr<UnInstaller> uninstaller_;
  // Set once the uninstall step of the current attempt has ended (it failed,
  // or it succeeded and the download started): later events of it start
  // nothing.
  std::atomic<bool> uninstallEnded_{false};
  // While an earlier attempt's uninstaller is stopped and awaited.
  std::atomic<bool> replacingUninstaller_{false};
  // Set first in destruction: a stage that reports while the stages are
  // being destroyed starts no further stage (the one it would start may
  // already be gone).
  std::atomic<bool> ending_{false};
};
