// The installer's main window: the skin's "MainWnd.xml" in a skinned frame,
// four pages (0 start, 1 custom settings, 2 installing, 3 finished), the
// decisions about a recorded earlier installation and a running product, and
// the install job whose events come back as message 2024. Every control is
// looked up by name once; one the layout lacks is skipped wherever it is used.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/install_record.h"
#include "ui/skin_frame.h"
#include "ui/window_system.h"
#include "utils/stopwatch.h"
#include "utils/thread.h"
#include "workflow/download_installer.h"
#include "workflow/job_event.h"

namespace SkinUI {
class CTabLayoutUI;
class COptionUI;
class CProgressUI;
class CSequenceLabelUI;
}  // namespace SkinUI

class CMainWnd : public SkinUI::CSkinFrame {
 public:
  // Shows a message window of the skin (its file, text, caption) modally
  // and answers its result: 0 "okBtn", 1 "cancelBtn" or closed, 2 another
  // button; anything else when it could not be shown.
  using MessageWindowRunner =
      std::function<int(const std::wstring& skinFile, const std::wstring& text, const std::wstring& caption)>;

  explicit CMainWnd(SkinUI::IWindowSystemUI& system = SkinUI::PlatformWindowSystem());
  ~CMainWnd() override;

  // The 600 x 400 window, hidden until the modal run shows it.
  bool Open(SkinUI::WindowHandle owner, const std::wstring& caption);

  void BeginInstall(const std::wstring& folder, bool desktopShortcut, bool quickLaunch);
  void ApplyLanguage(int index);
  // With a language list: the chosen language (the command line's, else the
  // system's) applied.
  void InitLanguage();

  // For tests: how message windows are shown (by default the real ones).
  void SetMessageWindowRunner(MessageWindowRunner runner) { showMessage_ = std::move(runner); }

  int CurrentPage() const;
  const std::wstring& InstallFolder() const { return installFolder_; }
  const std::wstring& ProductPath() const { return productPath_; }
  bool HasRecord() const { return hasRecord_; }
  CDownloadInstaller* Job() const { return job_.get(); }
  // Where the job's events wait for the window (null before the window).
  JobEventMailbox* Mailbox() const { return mailbox_.get(); }

  // Messages: 1224 (another program's launcher report), 2024 (job events),
  // and this window's own request to look at the earlier installation once
  // the modal run has started.
  static constexpr uint32_t kCheckEarlierMessage = 0x8012;

 protected:
  void InitWindow() override;
  void OnClick(SkinUI::TNotification& notification) override;
  void Notify(SkinUI::TNotification& notification) override;
  SkinUI::MessageResult HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  SkinUI::MessageResult HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                            bool& handled) override;
  SkinUI::CControlUI* CreateControl(const std::wstring& element) override;

 private:
  void LookUpControls();
  // The tree is gone with the window: nothing may reach its controls.
  void ForgetControls();
  bool WindowGone() const { return GetHWND() == 0; }
  void SetPageLook(int page);
  void SelectPage(int page);
  int ShowMessage(const std::wstring& skinFile, const std::wstring& text, const std::wstring& caption);
  void ShowRunningMessage();
  void OpenProduct(const std::wstring& folder);

  // Earlier installation and running product.
  void CheckEarlierInstallationAtOpen();
  bool CheckRunningBeforeInstall();
  void ReactToUninstallEvent(const JobEvent& event);

  // The job.
  void StartConnectivityCheck();
  void OnCheckNet(uint32_t result);
  void OnInstall(bool start);
  void OnJobEvent(const JobEvent& event);
  void ShowProgress(int percent);
  void ShowInstallProgress(double value);
  void ReportDownloadFailure(double value, const std::wstring& text);
  void AskNetworkQuestion();
  void ReportFailureText(const std::wstring& name, double value, const std::wstring& text);
  void OnInstallSuccess();
  void RunProduct();
  void ReportLauncher();
  void TrackTask(const std::wstring& name, const std::wstring& reason = L"", float elapsed = 0.0f);

  MessageWindowRunner showMessage_;

  // Controls (null when the layout lacks them).
  SkinUI::CControlUI* winCtn_ = nullptr;
  SkinUI::CTabLayoutUI* titleTab_ = nullptr;
  SkinUI::CTabLayoutUI* mainTab_ = nullptr;
  SkinUI::CControlUI* defaultInstallBtn_ = nullptr;
  SkinUI::CControlUI* customeInstallBtn_ = nullptr;
  SkinUI::CControlUI* customeBtn_ = nullptr;
  SkinUI::COptionUI* treatyBtn_ = nullptr;
  SkinUI::CControlUI* backBtn_ = nullptr;
  SkinUI::COptionUI* treatyCb_ = nullptr;
  SkinUI::COptionUI* serviceCb_ = nullptr;
  SkinUI::CControlUI* chDirBtn_ = nullptr;
  SkinUI::CControlUI* installDirEdit_ = nullptr;
  SkinUI::CControlUI* openProduceBtn_ = nullptr;
  SkinUI::CControlUI* titleGrpCtn_ = nullptr;
  SkinUI::CControlUI* progressLb_ = nullptr;
  SkinUI::COptionUI* createDSCb_ = nullptr;
  SkinUI::COptionUI* createQSCb_ = nullptr;
  SkinUI::CSequenceLabelUI* progressAnLb_ = nullptr;
  SkinUI::CProgressUI* installPrg_ = nullptr;
  SkinUI::CControlUI* tipLbl_ = nullptr;
  SkinUI::CControlUI* languageCombo_ = nullptr;

  InstallRecord record_;
  InstallerPrivileges privileges_;
  bool hasRecord_ = false;
  bool earlierChecked_ = false;  // the earlier-installation check has run

  // What the job reported.
  std::wstring installFolder_;
  std::wstring settingsMadeByAttempt_;  // "set.ini" when this attempt created it
  std::wstring productPath_;
  std::wstring reportedUninstaller_;
  std::wstring startPage_;
  int startupStyle_ = 0;
  uint32_t topShowDetention_ = 3000;
  uint32_t finishCloseDetention_ = 4294967295u;

  // One attempt at a time: checks passed (pending), job started (running),
  // installed (finished). Results after an attempt has ended are ignored.
  enum class Attempt { Idle, Pending, Running, Finished };
  Attempt attempt_ = Attempt::Idle;
  int previousPage_ = 0;
  bool launcherReported_ = false;
  Utils::Stopwatch downloadClock_;
  double installProgress_ = 0.0;

  std::unique_ptr<JobEventMailbox> mailbox_;
  std::unique_ptr<CDownloadInstaller> job_;
  std::unique_ptr<Utils::Thread> checkNetThread_;
};

// The text of "progressLb" for a percent: the format's first "%d" becomes
// the number and "%%" a percent sign; other "%" sequences stay as written
// (the format comes from the skin and is never handed to printf). Cut to
// 249 characters.
std::wstring FormatProgressText(const std::wstring& format, int percent);

// Opens the window, centred, and runs it until it is gone; false when it
// could not be opened (an unreadable skin, say). POSIX has no display to
// show it on: nothing is opened there, and that is no failure.
bool RunMainWindow(CMainWnd& window, const std::wstring& caption);
