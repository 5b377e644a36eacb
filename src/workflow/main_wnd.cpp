/*
 * The installer's main window walks the user through four pages: choice, custom options, progress
 * and finish. BeginInstall checks for running copies, creates the folder and checks free space,
 * hands the choices to the job and marks the attempt Pending. An "install" notification then sets
 * it Running and starts the job; that notification is sent at once or after a connectivity check
 * on a worker thread. The job's events come from its worker threads through the mailbox as
 * kJobEventMessage, and OnJobEvent turns them into progress, success (record, timers, product
 * start) or failure (reports and a retry question). attempt_ allows one attempt at a time and
 * makes late results of an ended attempt do nothing.
 */
#include "workflow/main_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/event_helpers.h"
#include "app/installer_settings.h"
#include "app/local_state_files.h"
#include "install/find_process.h"
#include "ui/controls/option.h"
#include "ui/controls/progress.h"
#include "ui/controls/sequence_label.h"
#include "ui/controls/label.h"
#include "ui/message_box_wnd.h"
#include "ui/render/font_table.h"
#include "ui/tab_layout.h"
#include "utils/com_apartment.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/hard_disk_manager.h"
#include "utils/network_check.h"
#include "utils/pump_messages.h"
#include "utils/shell_open.h"
#include "utils/text_compare.h"
#include "utils/work_folder.h"
#include "workflow/language.h"

using namespace SkinUI;

namespace {

constexpr wchar_t kMainWndLayout[] = L"MainWnd.xml";
constexpr wchar_t kNotice[] = L"温馨提示";
constexpr wchar_t kRunningText[] = L"安装程序检测到Pellux视频工具箱\r\n正在运行，请退出程序后再安装";
constexpr wchar_t kInstalledInitial[] = L"正在安装中:0%，请稍候...";
constexpr uint32_t kFrontTimer = 10;
constexpr uint32_t kCloseTimer = 11;
// Bytes in one GiB (2^30); FreeGigabytes divides by it, so 536870912 free bytes give 0.5.
constexpr double kGiB = 1073741824.0;

// The event properties passed with every tracking call from this window.
const EventProperties kAB{{L"AB", L"IN"}};

template <typename T>
T* Find(CControlHostUI& host, const wchar_t* name) {
  // dynamic_cast gives null when the named control is missing or of another type, so every pointer
  // found this way is checked before use.
  return dynamic_cast<T*>(host.FindControl(name));
}

// "C:" of "C:\Program Files\..."; a path without a drive letter is asked
// about as it is (POSIX folders).
std::wstring DriveOf(const std::wstring& path) {
  if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2);
  return path;
}

double FreeGigabytes(const std::wstring& path) {
  Utils::HardDiskManager disk;
  disk.CheckFreeSpace(DriveOf(path));
  // The free bytes are asked for the drive, or the whole path when it has no drive letter.
  // BeginInstall refuses anything below 1.0.
  return static_cast<double>(disk.FreeBytesAvailable()) / kGiB;
}

// A text cut as a buffer of `size` characters, terminator included, cuts it.
std::wstring Cut(std::wstring text, size_t size) {
  // Example: a size of 200 keeps at most 199 characters, as much as a 200-character buffer holds
  // with its terminator. Shorter texts come back unchanged.
  if (text.size() > size - 1) text.resize(size - 1);
  return text;
}

std::wstring TwoDecimals(double number) {
  wchar_t text[64];
  // For example, 3.5 gives "3.50"; 64 characters hold any plain free-space figure.
  std::swprintf(text, 64, L"%.2f", number);
  return text;
}

}  // namespace

// "%%" becomes one '%', and only the first "%d" becomes the number. A later "%d", any other "%x"
// and a trailing lone '%' are copied as written. Example: "X:%d%%" with 42 gives "X:42%". The
// result keeps at most 249 characters.
std::wstring FormatProgressText(const std::wstring& format, int percent) {
  std::wstring text;
  bool numbered = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == L'%' && i + 1 < format.size()) {
      if (format[i + 1] == L'%') {
        text += L'%';
        ++i;
        continue;
      }
      if (format[i + 1] == L'd' && !numbered) {
        text += std::to_wstring(percent);
        numbered = true;
        ++i;
        continue;
      }
    }
    text += format[i];
  }
  return Cut(std::move(text), 250);
}

// The download clock reads the window system's tick count. Every message window opened through
// showMessage_ has this window as its owner.
CMainWnd::CMainWnd(IWindowSystemUI& system)
    : CSkinFrame(system, SkinWindowSettings(kMainWndLayout)),
      downloadClock_([&system] { return system.TickCount(); }) {
  showMessage_ = [this](const std::wstring& file, const std::wstring& text, const std::wstring& caption) {
    return ShowMessageWindow(system_, GetHWND(), SkinWindowSettings(file), text, caption);
  };
}

CMainWnd::~CMainWnd() {
  // The job first (its workers end), then the connectivity check, then the
  // window with its controls.
  job_.reset();
  checkNetThread_.reset();
  // The mailbox goes last: the job's workers, its only senders, have ended by now, and records
  // still waiting are released with it.
  DestroyNative();
  mailbox_.reset();
}

bool CMainWnd::Open(WindowHandle owner, const std::wstring& caption) {
  const Rect work = system_.WorkArea();
  // A 600 by 400 window at the work area's top-left corner; InitWindow centres it.
  return Create(owner, caption, {work.left, work.top, work.left + 600, work.top + 400});
}

CControlUI* CMainWnd::CreateControl(const std::wstring& element) {
  // Names compare without regard to case; every other element gives nullptr.
  if (Utils::EqualIgnoringCase(element, L"SequenceLabel")) return new CSequenceLabelUI;
  if (Utils::EqualIgnoringCase(element, L"SequenceButton")) return new CSequenceButtonUI;
  return nullptr;
}

void CMainWnd::LookUpControls() {
  // A control the layout lacks leaves its pointer null, and every use below checks for that.
  winCtn_ = host_.FindControl(L"winCtn");
  titleTab_ = Find<CTabLayoutUI>(host_, L"titleTabLt");
  mainTab_ = Find<CTabLayoutUI>(host_, L"mainTabLt");
  defaultInstallBtn_ = host_.FindControl(L"defaultInstallBtn");
  customeInstallBtn_ = host_.FindControl(L"customeInstallBtn");
  customeBtn_ = host_.FindControl(L"customeBtn");
  treatyBtn_ = Find<COptionUI>(host_, L"treatyBtn");
  backBtn_ = host_.FindControl(L"backBtn");
  treatyCb_ = Find<COptionUI>(host_, L"treatyCb");
  serviceCb_ = Find<COptionUI>(host_, L"serviceCb");
  chDirBtn_ = host_.FindControl(L"chDirBtn");
  installDirEdit_ = host_.FindControl(L"installDirEdit");
  openProduceBtn_ = host_.FindControl(L"openProduceBtn");
  titleGrpCtn_ = host_.FindControl(L"titleGrpCtn");
  progressLb_ = host_.FindControl(L"progressLb");
  createDSCb_ = Find<COptionUI>(host_, L"createDSCb");
  createQSCb_ = Find<COptionUI>(host_, L"createQSCb");
  progressAnLb_ = Find<CSequenceLabelUI>(host_, L"progressAnLb");
  installPrg_ = Find<CProgressUI>(host_, L"installPrg");
  tipLbl_ = host_.FindControl(L"tipLbl");
  languageCombo_ = host_.FindControl(L"languageCombo");
}

void CMainWnd::ForgetControls() {
  // Called as the native window is destroyed, so code that runs after that finds null pointers
  // rather than the tree's controls.
  winCtn_ = defaultInstallBtn_ = customeInstallBtn_ = customeBtn_ = backBtn_ = chDirBtn_ = nullptr;
  installDirEdit_ = openProduceBtn_ = titleGrpCtn_ = progressLb_ = tipLbl_ = languageCombo_ = nullptr;
  titleTab_ = mainTab_ = nullptr;
  treatyBtn_ = treatyCb_ = serviceCb_ = createDSCb_ = createQSCb_ = nullptr;
  progressAnLb_ = nullptr;
  installPrg_ = nullptr;
}

void CMainWnd::InitWindow() {
  CSkinFrame::InitWindow();
  // The frame's window has neither caption nor maximise box, clips its
  // children and siblings and is not topmost; its icons are the class's
  // (resource 145).
  LookUpControls();

  const WindowHandle self = native_->Handle();
  IWindowSystemUI& system = system_;
  // The poster captures the window system by reference and this window's handle by value.
  mailbox_ = std::make_unique<JobEventMailbox>([&system, self](uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return system.PostMessage(self, message, wParam, lParam);
  });
  // The job's callback holds a raw mailbox pointer; it stays valid because the destructor resets
  // job_ before mailbox_.
  JobEventMailbox* mailbox = mailbox_.get();
  job_ = std::make_unique<CDownloadInstaller>(
      [mailbox](int code, double value, const std::wstring& text) { mailbox->Send(code, value, text); });

  ReadInstallRecord(record_);
  // An earlier installation counts as present only when the record names a non-empty install path.
  hasRecord_ = !record_.InstallPath.empty();
  if (installDirEdit_) installDirEdit_->SetText(DefaultInstallFolder(record_, privileges_));
  InitLanguage();
  CenterWindow();
  // The earlier installation is looked at once the window runs: its
  // questions then have a shown owner, and closing the installer closes a
  // window that exists.
  if (hasRecord_) system_.PostMessage(self, kCheckEarlierMessage, 0, 0);
}

// -1 when the layout has no main tab.
int CMainWnd::CurrentPage() const { return mainTab_ ? mainTab_->GetCurSel() : -1; }

void CMainWnd::SelectPage(int page) {
  if (mainTab_) mainTab_->SelectItem(page);
}

int CMainWnd::ShowMessage(const std::wstring& skinFile, const std::wstring& text, const std::wstring& caption) {
  // -1 when no message function is set; callers treat that as no known answer.
  return showMessage_ ? showMessage_(skinFile, text, caption) : -1;
}

void CMainWnd::ShowRunningMessage() { ShowMessage(L"MessageBox1Wnd.xml", kRunningText, kNotice); }

void CMainWnd::TrackTask(const std::wstring& name, const std::wstring& reason, float elapsed) {
  TrackTaskEvent(name, reason, elapsed, kAB);
}

// --- Pages ---------------------------------------------------------------

void CMainWnd::SetPageLook(int page) {
  static const wchar_t* const kBackgrounds[] = {L"res\\mainWnd\\bg1.png", L"res\\mainWnd\\bg2.png",
                                                L"res\\mainWnd\\bg3.png", L"res\\mainWnd\\bg4.png"};
  // Only pages 0 to 3 have a look; any other index changes nothing.
  if (page < 0 || page > 3) return;
  if (winCtn_) {
    winCtn_->SetBkImage(kBackgrounds[page]);
    winCtn_->Invalidate();
  }
  // Pages 0 and 1 share title tab 1, and the back button shows only on page 1. Page 2 hides the
  // title group and starts the animation, and page 3 selects title tab 2 and stops it.
  switch (page) {
    case 0:
    case 1:
      if (titleTab_) titleTab_->SelectItem(1);
      if (titleGrpCtn_) titleGrpCtn_->SetVisible(true);
      if (backBtn_) backBtn_->SetVisible(page == 1);
      break;
    case 2:
      if (titleGrpCtn_) titleGrpCtn_->SetVisible(false);
      if (backBtn_) backBtn_->SetVisible(false);
      if (progressAnLb_) progressAnLb_->Start();
      break;
    case 3:
      if (titleTab_) titleTab_->SelectItem(2);
      if (titleGrpCtn_) titleGrpCtn_->SetVisible(true);
      if (backBtn_) backBtn_->SetVisible(false);
      if (progressAnLb_) progressAnLb_->Stop();
      break;
  }
}

// --- Clicks and notifications --------------------------------------------

void CMainWnd::OnClick(TNotification& notification) {
  CControlUI* sender = notification.sender;
  // The name is needed only for the close button, which has no stored pointer.
  const std::wstring name = sender ? sender->GetName() : L"";
  if (sender && sender == defaultInstallBtn_) {
    TrackClickEvent(kAB, L"立即安装");
    // Without a licence checkbox the install goes ahead; with one unticked, the tip label shows
    // instead.
    if (!treatyCb_ || treatyCb_->IsSelected())
      BeginInstall(DefaultInstallFolder(record_, privileges_), true, true);
    else if (tipLbl_)
      tipLbl_->SetVisible(true);
  } else if (sender && sender == customeBtn_) {
    TrackClickEvent(kAB, L"自定义安装");
    SelectPage(1);
    if (customeInstallBtn_) customeInstallBtn_->SetFocus();
  } else if (sender && sender == treatyBtn_) {
    // The licence link has no target in this product: nothing to open.
  } else if (sender && sender == backBtn_) {
    SelectPage(0);
  } else if (sender && sender == chDirBtn_) {
    const std::optional<std::wstring> folder = system_.BrowseForFolder(GetHWND(), L"选择一个文件夹");
    if (folder && !folder->empty() && installDirEdit_) installDirEdit_->SetText(*folder);
  } else if (sender && sender == customeInstallBtn_) {
    TrackClickEvent(kAB, L"自定义安装_立即安装");
    const std::wstring folder =
        InstallFolderFromChoice(record_, privileges_, installDirEdit_ ? installDirEdit_->GetText() : L"");
    // A missing shortcut checkbox counts as ticked.
    BeginInstall(folder, !createDSCb_ || createDSCb_->IsSelected(), !createQSCb_ || createQSCb_->IsSelected());
  } else if (sender && sender == openProduceBtn_) {
    TrackClickEvent(kAB, L"立即体验");
    // Startup style 2 runs the product on this click; style 1 runs it at success, in
    // OnInstallSuccess.
    if (startupStyle_ == 2) RunProduct();
    Close(1);
  } else if (name == L"closebtn") {
    // On the finish page the window closes at once; elsewhere only answer 0 of the exit question
    // closes it.
    if (CurrentPage() == 3 || ShowMessage(L"ExitTipWnd.xml", L"", L"") == 0) Close(1);
  } else {
    CSkinFrame::OnClick(notification);
  }
}

void CMainWnd::Notify(TNotification& notification) {
  const std::wstring& type = notification.type;
  CControlUI* sender = notification.sender;
  CControlUI* root = host_.GetRoot();
  if (type == L"selectchanged") {
    if (sender && sender == treatyCb_) {
      // Custom install needs both boxes ticked; without a service checkbox only the licence box
      // counts. The licence box's state is mirrored onto treatyBtn_.
      const bool accepted = treatyCb_->IsSelected() && (!serviceCb_ || serviceCb_->IsSelected());
      if (customeBtn_) customeBtn_->SetEnabled(accepted);
      if (accepted && tipLbl_) tipLbl_->SetVisible(false);
      if (treatyBtn_) treatyBtn_->Selected(treatyCb_->IsSelected(), false);
    } else if (sender && sender == treatyBtn_) {
      treatyBtn_->Selected(treatyBtn_->IsSelected(), false);
    }
  } else if (type == L"tabselect" && sender && sender == mainTab_) {
    // The notification's wParam carries the newly selected page index.
    SetPageLook(static_cast<int>(notification.wParam));
  } else if (type == L"checknet" && sender == root) {
    OnCheckNet(static_cast<uint32_t>(notification.wParam));
  } else if (type == L"install" && sender == root) {
    // wParam 1 starts the Pending attempt, and 0 withdraws it.
    OnInstall(notification.wParam != 0);
  } else if (type == L"timer" && sender && sender == root) {
    // Both timers fire once: each is killed on its first tick.
    if (notification.wParam == kFrontTimer) {
      host_.KillTimer(root, kFrontTimer);
      if (native_) native_->BringToFront();
    } else if (notification.wParam == kCloseTimer) {
      host_.KillTimer(root, kCloseTimer);
      Close(1);
    }
  } else if (type == L"itemselect" && sender && sender == languageCombo_) {
    ApplyLanguage(static_cast<int>(notification.wParam));
  }
  // The frame sees every notification, handled here or not.
  CSkinFrame::Notify(notification);
}

MessageResult CMainWnd::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Closing is refused while the install page (page 2) shows.
  if (message == Wm::kClose && CurrentPage() == 2) return 0;  // not while installing
  if (message == Wm::kNcDestroy) {
    // A connectivity check still running would notify a tree that is going.
    checkNetThread_.reset();
    ForgetControls();
  }
  return CSkinFrame::HandleMessage(message, wParam, lParam);
}

MessageResult CMainWnd::HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, bool& handled) {
  handled = false;
  if (message == kJobEventMessage) {
    handled = true;
    // Take gives null for an address the mailbox does not hold, so a repeated or stray message
    // does nothing. The record is freed when event leaves scope.
    std::unique_ptr<JobEvent> event = mailbox_ ? mailbox_->Take(lParam) : nullptr;
    if (event) OnJobEvent(*event);
    return 0;
  }
  if (message == kLauncherMessage) {
    handled = true;
    ReportLauncher();
    return 0;
  }
  if (message == kCheckEarlierMessage) {
    handled = true;
    // Once, as the window opens: the same message from anyone else later
    // (mid-install, say) must not ask again.
    if (!earlierChecked_) {
      earlierChecked_ = true;
      CheckEarlierInstallationAtOpen();
    }
    return 0;
  }
  return CSkinFrame::HandleCustomMessage(message, wParam, lParam, handled);
}

void CMainWnd::ReportLauncher() {
  // Both the launcher message and the download's start report here, and only the first is tracked.
  if (launcherReported_) return;
  launcherReported_ = true;
  TrackTask(L"下载器启动");
}

void CMainWnd::ApplyLanguage(int index) {
  // With an empty code the texts load by index. The index actually loaded, which can differ from
  // the one asked for (0 for an index out of the table), is stored below.
  const int loaded = LoadLanguage(index, L"");
  if (CControlUI* root = host_.GetRoot()) {
    root->NeedUpdate();
    root->Invalidate();
  }
  // These labels are as wide as their text in the new language.
  for (const wchar_t* name : {L"lbLanguage", L"lbInstallPath", L"backBtn"}) {
    auto* label = Find<CLabelUI>(host_, name);
    if (!label) continue;
    // The box is far wider than any label, so the width measured is the text's own; the left
    // padding is added on top.
    const int width = MeasureSkinText(host_.Resources().fonts, {0, 0, 9999, 9999}, label->GetText(), label->GetFont(),
                                      label->GetTextStyle())
                          .Width();
    label->SetFixedWidth(width + label->GetTextPadding().left);
  }
  InstallerSettings::Language = loaded;
}

void CMainWnd::InitLanguage() {
  // Only a skin with a language list chooses a language here. A setting of -1 means none was
  // chosen, and the system's language is used.
  if (!languageCombo_) return;
  // No skin of ours has the list; a list would have this item selected.
  ApplyLanguage(InstallerSettings::Language == -1 ? SystemLanguageIndex() : InstallerSettings::Language);
}

// --- Earlier installation and running product ------------------------------

void CMainWnd::OpenProduct(const std::wstring& folder) {
  // The product is taken as "<folder>\<AppName>.exe" and opened with its folder as the working
  // folder.
  productPath_ = folder + Utils::kPathSeparator + InstallerSettings::AppName + L".exe";
  Utils::ShellOpen(productPath_, folder, Utils::ShellShow::Normal);
}

void CMainWnd::CheckEarlierInstallationAtOpen() {
  if (!hasRecord_) return;
  LoadInstalledLanguage(record_.InstallPath);
  if (CControlUI* root = host_.GetRoot()) root->NeedUpdate();
  const std::wstring product = InstallerSettings::AppName + L".exe";
  // A running product ends the installer unless InsNew is set; with InsNew the installer installs
  // straight over the earlier one without asking.
  if (FindProcessByName(product) != 0 && !InstallerSettings::InsNew) {
    ShowRunningMessage();
    Close(1);
    return;
  }
  if (InstallerSettings::InsNew) {
    BeginInstall(record_.InstallPath, true, true);
    return;
  }
  const int answer = ShowMessage(L"InstalledPathTipWnd.xml", L"检测到计算机中已存在此软件，是否为您更新为最新版本？", L"");
  // The message window runs while the installer waits, and the main window may be gone by then;
  // nothing touches it afterwards.
  if (WindowGone()) return;
  // 0 updates in place, 1 opens the product and closes, and 2 closes. Any other answer, such as
  // -1, leaves the window on its page.
  switch (answer) {
    case 0:
      BeginInstall(record_.InstallPath, true, true);
      break;
    case 1:
      OpenProduct(record_.InstallPath);
      Close(1);
      break;
    case 2:
      Close(1);
      break;
    default:
      break;
  }
}

bool CMainWnd::CheckRunningBeforeInstall() {
  // InsNew skips both running checks.
  if (InstallerSettings::InsNew) return true;
  if (FindProcessByName(InstallerSettings::AppName + L"_un_asa.exe") != 0) {
    ShowRunningMessage();
    // A running uninstaller closes the window only when an earlier installation exists; a fresh
    // user stays on the page.
    if (hasRecord_) Close(1);
    return false;
  }
  if (FindProcessByName(InstallerSettings::AppName + L".exe") != 0) {
    ShowRunningMessage();
    Close(1);
    return false;
  }
  return true;
}

void CMainWnd::ReactToUninstallEvent(const JobEvent& event) {
  // Only failures count here, and only while the attempt runs.
  if (event.code != UNIST_CODE_FAIL && event.code != UNIST_CODE_ERROR) return;
  if (attempt_ != Attempt::Running) return;  // the attempt has already ended
  // Idle is set before the message shows, so events handled while it is open see the attempt as
  // ended and a retry can begin.
  attempt_ = Attempt::Idle;
  ShowRunningMessage();
  if (WindowGone()) return;
  SelectPage(previousPage_);
  if (hasRecord_) Close(1);
}

// --- Starting a job ---------------------------------------------------------

void CMainWnd::BeginInstall(const std::wstring& folder, bool desktopShortcut, bool quickLaunch) {
  // A Pending or Running attempt refuses a second one.
  if (attempt_ != Attempt::Idle) return;  // one attempt at a time
  if (!CheckRunningBeforeInstall()) return;
  // Disabled until OnInstall enables it again. Each early return below sends "install" with 0,
  // which reaches OnInstall with attempt_ still Idle and so only enables the button.
  if (customeInstallBtn_) customeInstallBtn_->SetEnabled(false);
  CControlUI* root = host_.GetRoot();
  // CreateFolderTree returns 1 only when the folder exists afterwards.
  if (Utils::CreateFolderTree(folder) != 1) {
    ShowMessage(L"MessageBox2Wnd.xml", L"无效路径", kNotice);
    if (!WindowGone()) host_.SendNotify(host_.GetRoot(), L"install", 0, 0);
    return;
  }
  // Less than 1 GiB free on the folder's drive ends the attempt before the job is set up.
  if (FreeGigabytes(folder) < 1.0) {
    ShowMessage(L"MessageBox2Wnd.xml", LowDiskSpaceText(), kNotice);
    if (!WindowGone()) host_.SendNotify(host_.GetRoot(), L"install", 0, 0);
    return;
  }
  installFolder_ = folder;
  CDownloadInstaller::Choices choices;
  choices.url = InstallerSettings::DownloadUrl;
  // Empty when IsOverrideOff holds for the record and this folder, and Start then skips the
  // uninstall step.
  choices.uninstallerPath = IsOverrideOff(record_, folder) ? L"" : record_.UnInstallEp;
  choices.folder = folder;
  choices.desktopShortcut = desktopShortcut;
  choices.quickLaunch = quickLaunch;
  choices.consoleUserIsAdmin = privileges_.ConsoleUserIsAdmin;
  choices.processIsAdmin = privileges_.ProcessIsAdmin;
  // A language code is passed only when the skin has a language list; otherwise the field stays
  // empty.
  choices.language = languageCombo_ ? LanguageCodeAt(InstallerSettings::Language) : L"";
  job_->Setup(choices);
  attempt_ = Attempt::Pending;
  // With the check enabled, its thread sends the "install" notification; otherwise it is sent
  // here, from the UI thread.
  if (InstallerSettings::IsCheckNet)
    StartConnectivityCheck();
  else
    host_.SendNotify(root, L"install", 1, 0, true);
}

void CMainWnd::StartConnectivityCheck() {
  // Resetting waits for an earlier check's thread before a new one starts.
  checkNetThread_.reset();  // waits for an earlier check
  CControlHostUI* host = &host_;
  CControlUI* root = host_.GetRoot();
  // The body captures the host and root, not this. The destructor and the window's destruction
  // join the thread before those go.
  checkNetThread_ = std::make_unique<Utils::Thread>(nullptr, L"ABDEF", [host, root](void*) {
    Utils::ComApartment com;
    const uint32_t result = Utils::CheckNetwork();
    host->SendNotify(root, L"checknet", result, 0, true);
  });
  // The thread starts suspended and is resumed only once checkNetThread_ holds it.
  checkNetThread_->Resume();
}

void CMainWnd::OnCheckNet(uint32_t result) {
  // Example: a result of 200 counts as connected, and 0x10000 or above does not.
  const bool connected = result <= 0xFFFF;
  if (!connected) ShowMessage(L"MessageBox2Wnd.xml", L"当前网络环境较差，请在网络通畅时进行安装", kNotice);
  if (!WindowGone()) host_.SendNotify(host_.GetRoot(), L"install", connected ? 1 : 0, 0);
}

void CMainWnd::OnInstall(bool start) {
  // A start notification does nothing unless the attempt is Pending, so a stray one while Idle or
  // Running starts nothing.
  if (start && attempt_ == Attempt::Pending) {
    attempt_ = Attempt::Running;
    const int page = CurrentPage();
    // Page 1 is remembered as 1, and any other page as 0.
    previousPage_ = page == 1 ? 1 : 0;  // the page to go back to: never the install page
    // What an earlier attempt reported does not carry over.
    productPath_.clear();
    reportedUninstaller_.clear();
    startPage_.clear();
    startupStyle_ = 0;
    topShowDetention_ = 3000;
    // These are the defaults until the package reports its own values.
    finishCloseDetention_ = 4294967295u;
    installProgress_ = 0.0;
    SelectPage(2);
    TrackViewEvent(kAB);
    // Start returns at once; its events arrive later through the mailbox.
    job_->Start();
  } else if (!start && attempt_ == Attempt::Pending) {
    attempt_ = Attempt::Idle;
  }
  if (customeInstallBtn_) customeInstallBtn_->SetEnabled(true);
}

// --- Job events ---------------------------------------------------------------

void CMainWnd::OnJobEvent(const JobEvent& event) {
  // The download fills the bar up to scale*100 and the install fills the rest. Example: scale 0.6
  // and download value 0.5 give 30%.
  const double scale = InstallerSettings::DownloadScale;
  switch (event.code) {
    case DL_CODE_START:
      ReportLauncher();
      downloadClock_.Start();
      TrackTask(L"开始下载大包");
      break;
    case DL_CODE_PROGRESS:
      ShowProgress(static_cast<int>(event.value * scale * 100.0));
      break;
    case DL_CODE_SUCCESS:
      TrackTask(L"大包下载完毕", L"", downloadClock_.Elapsed());
      break;
    case DL_CODE_FAIL:
      // A failure counts only while Running. Idle is set before the question, so a retry's
      // BeginInstall accepts the new attempt.
      if (attempt_ != Attempt::Running) break;
      attempt_ = Attempt::Idle;
      ReportDownloadFailure(event.value, event.text);
      AskNetworkQuestion();
      break;
    case DL_CODE_MD5_NOTICE:
      // This only reports; the attempt goes on.
      ReportFailureText(L"下载失败原因", event.value, event.text);
      break;
    case IST_CODE_START: {
      // The package may read the file while it installs, so it is written
      // now; one this attempt makes goes again if the package fails.
      const std::wstring settings = InstallSettingsFile(installFolder_);
      // The path is kept only when the file did not exist yet, so a file from before this attempt
      // is never removed on failure.
      settingsMadeByAttempt_ = Utils::FileExists(settings) ? L"" : settings;
      WriteLocalStateFiles(installFolder_);
      break;
    }
    case IST_CODE_PROGRESS:
      ShowInstallProgress(event.value);
      break;
    case IST_CODE_SUCCESS:
      if (attempt_ != Attempt::Running) break;
      attempt_ = Attempt::Finished;
      TrackTask(L"安装成功");
      if (installPrg_) installPrg_->SetValue(100);
      SelectPage(3);
      OnInstallSuccess();
      break;
    case IST_CODE_FAIL:
      if (attempt_ != Attempt::Running) break;
      attempt_ = Attempt::Idle;
      if (!settingsMadeByAttempt_.empty()) Utils::RemoveFile(settingsMadeByAttempt_);  // nothing half-installed
      settingsMadeByAttempt_.clear();
      ReportFailureText(L"安装失败原因", event.value, event.text);
      ShowMessage(L"MessageBox2Wnd.xml", event.text.empty() ? L"安装失败" : event.text, kNotice);
      if (WindowGone()) break;
      // A bar at 70 or above is reset to 0 with the initial text; a lower one is left as it
      // stands.
      if (installPrg_ && installPrg_->GetValue() >= 70) {
        if (progressLb_) progressLb_->SetText(kInstalledInitial);
        installPrg_->SetValue(0);
      }
      // A failed install always returns to page 0, whatever previousPage_ holds.
      SelectPage(0);
      break;
    case RESULT_INST_PATH:
      installFolder_ = event.text;
      break;
    case RESULT_EXE_PATH:
      productPath_ = event.text;
      break;
    case RESULT_UNINST_EP:
      reportedUninstaller_ = event.text;
      break;
    case RESULT_START_URL:
      startPage_ = event.text;
      break;
    case RESULT_STARTUP_STYLE:
      startupStyle_ = static_cast<int>(event.value);
      break;
    case RESULT_TOP_SHOW_DETENTION:
      // Going through int64 first makes a negative value wrap instead of converting a negative
      // double straight to unsigned: -1 gives 4294967295.
      topShowDetention_ = static_cast<uint32_t>(static_cast<int64_t>(event.value));
      break;
    case RESULT_FINISH_CLOSE_DETENTION:
      finishCloseDetention_ = static_cast<uint32_t>(static_cast<int64_t>(event.value));
      break;
    case RESULT_MESSAGE:
      ShowMessage(L"MessageBox1Wnd.xml", event.text, L"消息");
      break;
    case UNIST_CODE_FAIL:
    case UNIST_CODE_ERROR:
      ReactToUninstallEvent(event);
      break;
    default:
      break;
  }
}

void CMainWnd::ShowProgress(int percent) {
  // The format comes from the label's user data. Without one, more than 60 on the download clock
  // chooses the second fallback text.
  std::wstring format = progressLb_ ? progressLb_->GetUserData() : L"";
  if (format.empty())
    format = downloadClock_.Elapsed() > 60.0f ? L"正在安装中:%d%%，请耐心等待..." : L"正在安装中:%d%%，请稍候...";
  if (progressLb_) progressLb_->SetText(FormatProgressText(format, percent));
  if (installPrg_) installPrg_->SetValue(percent);
}

void CMainWnd::ShowInstallProgress(double value) {
  const double scale = InstallerSettings::DownloadScale;
  // Packages write their progress as a percentage ("Progress=40.5"): the
  // bar takes it as the fraction it stands for and never passes its end.
  if (value > 1.0) value /= 100.0;
  value = std::clamp(value, 0.0, 1.0);
  // Each event moves the bar at least 0.15, but never past 0.95 on that alone. A higher reported
  // value jumps straight to it, so 0, 0.15 and then a report of 0.8 give 0.8. Success sets the bar
  // to 100.
  installProgress_ = std::min(installProgress_ + 0.15, 0.95);
  installProgress_ = std::max(installProgress_, value);
  // With scale 0.6 and a progress of 0.5, this shows (0.4*0.5+0.6)*100 = 80.
  ShowProgress(static_cast<int>(((1.0 - scale) * installProgress_ + scale) * 100.0));
}

void CMainWnd::ReportDownloadFailure(double value, const std::wstring& text) {
  uint32_t network = 0;
  {
    Utils::ComApartment com;
    network = Utils::CheckNetwork();
  }
  // DownloadPath is empty before the first Start; the current PackagePath is used then.
  const std::wstring package = job_->DownloadPath().empty() ? job_->PackagePath() : job_->DownloadPath();
  std::wstring access = L"无权限";
  // Access is tested by removing any existing package, then writing and removing an empty file.
  // Only a successful write switches the text to the second value.
  if (!Utils::FileExists(package) || Utils::RemoveFile(package)) {
    if (Utils::WriteFileBytes(package, "")) {
      Utils::RemoveFile(package);
      access = L"可读";
    }
  }
  // Free space of the package's folder, or of the path itself when it has no folder part.
  const double free = FreeGigabytes(Utils::FolderPart(package).empty() ? package : Utils::FolderPart(package));
  // The report keeps at most 199 characters.
  const std::wstring reason = Cut(L"1.code=" + std::to_wstring(static_cast<long>(value)) + L"；2.msg=" + text +
                                     L"；3.缓存磁盘容量=" + TwoDecimals(free) + L"G；4.缓存读写权限=" + access +
                                     L"；5.服务器连接状态code=" + std::to_wstring(static_cast<int>(network)),
                                 200);
  TrackTask(L"下载失败原因", reason);
}

void CMainWnd::AskNetworkQuestion() {
  const int answer = ShowMessage(L"NetworkTipWnd.xml", L"当前网络环境较差，请在网络通畅时进行重试", L"");
  if (WindowGone()) return;
  // Answer 1 closes the window only when an earlier installation exists. Answer 0 retries on the
  // page the attempt began from, with the choices as they now stand.
  if (answer == 1) {
    if (hasRecord_) Close(1);
  } else if (answer == 0) {
    if (previousPage_ == 0) {
      BeginInstall(DefaultInstallFolder(record_, privileges_), true, true);
    } else if (previousPage_ == 1) {
      const std::wstring folder =
          InstallFolderFromChoice(record_, privileges_, installDirEdit_ ? installDirEdit_->GetText() : L"");
      BeginInstall(folder, !createDSCb_ || createDSCb_->IsSelected(), !createQSCb_ || createQSCb_->IsSelected());
    }
  }
  // Returns to the remembered page, after a retry too, unless the window is gone.
  if (!WindowGone()) SelectPage(previousPage_);
}

void CMainWnd::ReportFailureText(const std::wstring& name, double value, const std::wstring& text) {
  // Cut to at most 199 characters, as the download report is.
  TrackTask(name, Cut(L":1.code=" + std::to_wstring(static_cast<long>(value)) + L"；2.msg=" + text, 200));
}

void CMainWnd::OnInstallSuccess() {
  WriteInstallRecord(installFolder_, reportedUninstaller_);
  WriteLocalStateFiles(installFolder_);
  if (startupStyle_ == 1) RunProduct();
  CControlUI* root = host_.GetRoot();
  // A zero delay sets no timer; each timer fires once.
  if (topShowDetention_ != 0) host_.SetTimer(root, kFrontTimer, topShowDetention_);
  if (finishCloseDetention_ != 0) host_.SetTimer(root, kCloseTimer, finishCloseDetention_);
}

void CMainWnd::RunProduct() {
  // A start page of five characters or fewer is not opened.
  if (startPage_.size() > 5) Utils::ShellOpen(startPage_, L"", Utils::ShellShow::Maximized);
  if (!productPath_.empty() && Utils::FileExists(productPath_)) {
    // Pending messages are pumped before the product opens.
    Utils::PumpMessages(reinterpret_cast<void*>(GetHWND()));
    Utils::ShellOpen(productPath_, Utils::FolderPart(productPath_), Utils::ShellShow::Normal);
  }
}
