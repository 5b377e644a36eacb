// The main window on the headless window system, driven by clicks, with the
// real install job behind it: the package server in this process serves the
// fake setup package, which the job downloads, checks and runs; the record,
// the settings files and the funnel events on the collection server are
// what a user's run leaves. Message windows are answered by the test, which
// notes what each one said.
#include "workflow/main_wnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <regex>
#include <thread>

#include "analytics/tracker_fixture.h"
#include "app/event_helpers.h"
#include "app/install_record.h"
#include "app/installer_settings.h"
#include "fixtures/batch_decoding.h"
#include "fixtures/package_server.h"
#include "install/install_events.h"
#include "support/fake_package.h"
#include "support/modal_run.h"
#include "support/scoped_env.h"
#include "support/test_files.h"
#include "ui/controls/option.h"
#include "ui/controls/progress.h"
#include "ui/headless_window.h"
#include "ui/tab_layout.h"
#include "utils/child_process.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "support/connectivity.h"
#include "utils/com_apartment.h"
#include "utils/profile_access.h"
#include "utils/registry.h"
#include "utils/text_convert.h"

namespace {

using namespace SkinUI;

size_t Count(const std::vector<fixtures::PackageRequest>& requests, const std::string& method) {
  return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                           [&](const fixtures::PackageRequest& r) { return r.method == method; }));
}
using S = InstallerSettings;
using Utils::kPathSeparator;

std::wstring Wide(const std::string& text) { return Utils::NarrowToWide(text, Utils::kUtf8CodePage); }
std::string Narrow(const std::wstring& text) { return Utils::WideToNarrow(text, Utils::kUtf8CodePage); }

struct Shown {
  std::wstring file, text, caption;
};

class MainWindow : public TrackerTest {
 protected:
  MainWindow() {
    Utils::DeleteUserKeyTree(kInstallRecordKey);
    S::ApplyDefaults();
    S::AppName = appName_;
    S::InstallerFileName = L"KelvraInstaller.exe";
    S::AnalyticsUrl = Wide(server_.Url());
    S::IsCheckNet = false;
    connectivitySet_ = SetTestConnectivity(Utils::ConnectivityReading{0x40, true});
    StartAnalytics();
  }
  ~MainWindow() override {
    window_.reset();
    StopAnalytics();
    SetTestConnectivity(std::nullopt);
    S::ApplyDefaults();
    ReadSettingsFile();
    Utils::DeleteUserKeyTree(kInstallRecordKey);
  }

  void Open() {
    window_ = std::make_unique<CMainWnd>(system_);
    window_->SetMessageWindowRunner([this](const std::wstring& file, const std::wstring& text,
                                           const std::wstring& caption) {
      shown_.push_back({file, text, caption});
      if (onMessage_) onMessage_(shown_.back());
      if (answers_.empty()) return 1;
      const int answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
    ASSERT_TRUE(window_->Open(0, L"Pellux视频工具箱"));
    handle_ = window_->GetHWND();
    window_->ShowWindow();
    TestSupport::Settle(system_);
  }

  CControlUI* Control(const wchar_t* name) { return window_->Host().FindControl(name); }

  void Click(const wchar_t* name) {
    CControlUI* control = Control(name);
    ASSERT_NE(control, nullptr) << Narrow(name);
    ASSERT_TRUE(control->IsVisible()) << Narrow(name);
    const Rect r = control->GetPos();
    system_.Click(handle_, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    TestSupport::Settle(system_);
  }

  bool Closed() const { return !system_.IsWindow(handle_); }

  // A real attempt that waits on its first request (the package server holds
  // the header request), so the events a test sends arrive while the job
  // runs, as the job's own would.
  void StartHeldAttempt() {
    heldServer_ = std::make_unique<fixtures::PackageServer>(2u << 20);
    heldServer_->StallHeads(std::chrono::seconds(30));
    S::DownloadUrl = Wide(heldServer_->PackageUrl());
    Click(L"defaultInstallBtn");
    ASSERT_EQ(Page(), 2);
  }

  // Runs the window until `done`; the bound is only against a hang.
  bool RunUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
      TestSupport::Settle(system_);
      if (done()) return true;
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  int Page() const { return window_->CurrentPage(); }

  // The installer's funnel as the collection server got it: one line per
  // record ("task 下载器启动", "click 立即安装", "view 安装中").
  std::vector<std::string> Funnel() {
    StopAnalytics();
    return fixtures::FunnelLines(server_.Records());
  }
  // The reasons of the task events of that name, in order.
  std::vector<std::string> TaskReasons(const std::string& name) {
    StopAnalytics();
    std::vector<std::string> reasons;
    for (const Json::Value& record : server_.Records())
      if (record["properties"]["qz_task_name"].asString() == name)
        reasons.push_back(record["properties"]["qz_reason"].asString());
    return reasons;
  }

  std::wstring Folder(const std::wstring& name) {
    const std::wstring folder = scratch_.File(name);
    return folder;
  }

  TempFolder scratch_;
  // A product name of this test's own: tests run side by side, and the
  // window's running check looks at every program of the machine.
  const std::wstring appName_ = L"PXVideoTools-" + scratch_.Path().filename().wstring();
  ScopedEnv appNameForFakes_{L"KELVRA_FAKE_APP_NAME", appName_};
  ScopedEnv store_{L"KELVRA_REGISTRY_ROOT", scratch_.File(L"registry")};
  ScopedEnv appData_{L"APPDATA", scratch_.File(L"appdata")};
  ScopedEnv home_{L"HOME", scratch_.File(L"home")};
  CHeadlessWindowSystem system_;
  std::unique_ptr<CMainWnd> window_;
  WindowHandle handle_ = 0;
  std::vector<Shown> shown_;
  std::deque<int> answers_;
  std::function<void(const Shown&)> onMessage_;
  bool connectivitySet_ = false;
  std::unique_ptr<fixtures::PackageServer> heldServer_;
};

TEST_F(MainWindow, DefaultInstallDownloadsRunsRecordsAndStartsTheProduct) {
  fixtures::PackageServer packages(FakePackageBytes());
  S::DownloadUrl = Wide(packages.RedirectUrl(1));
  // Where the test sets the answer, the check runs on its own thread and
  // answers "connected".
  S::IsCheckNet = connectivitySet_;
  FakeRole setup(L"SETUP", {});
  Open();
  ASSERT_EQ(Page(), 0);
  const std::wstring folder = window_->Host().FindControl(L"installDirEdit")->GetText();
  ASSERT_FALSE(folder.empty());
  EXPECT_FALSE(Control(L"backBtn")->IsVisible());

  Click(L"defaultInstallBtn");
  ASSERT_TRUE(RunUntil([&] { return Page() == 3; })) << "page " << Page();
  EXPECT_TRUE(shown_.empty()) << Narrow(shown_.front().text);
  EXPECT_EQ(window_->InstallFolder(), folder);
  EXPECT_EQ(static_cast<CProgressUI*>(Control(L"installPrg"))->GetValue(), 100);
  EXPECT_TRUE(Control(L"titleGrpCtn")->IsVisible());

  // What the installation left: the record, set.ini, the product.
  InstallRecord record;
  ReadInstallRecord(record);
  EXPECT_EQ(record.InstallPath, folder);
  EXPECT_EQ(record.UnInstallEp, folder + kPathSeparator + L"uninst.ep");
  EXPECT_TRUE(Utils::FileExists(folder + kPathSeparator + L"set.ini"));
  EXPECT_EQ(Utils::ReadProfileString(L"Install", L"AppName", L"", 64, folder + kPathSeparator + L"set.ini"),
            L"PXVideoTools");
  const std::vector<std::wstring> runs = setup.RecordedCommandLines();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find(L" -dsc=true -ssc=true"), std::wstring::npos) << Narrow(runs[0]);
  EXPECT_NE(runs[0].find(L"/D=" + folder), std::wstring::npos) << Narrow(runs[0]);

  // "UserStartup": the product starts when the user asks for it.
  // (Windows keeps the default folder between runs: an earlier run's mark goes.)
  const std::wstring started = folder + kPathSeparator + S::AppName + L".started";
  Utils::RemoveFile(started);
  Click(L"openProduceBtn");
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(RunUntil([&] { return Utils::FileExists(started); }));
  // The package is gone once the installer has ended at the latest.
  window_.reset();
  EXPECT_FALSE(Utils::FileExists(folder + kPathSeparator + L"__Package_" + S::AppName + L".exe"));

  EXPECT_EQ(Funnel(), (std::vector<std::string>{"click 立即安装", "view 安装中", "task 下载器启动",
                                                "task 开始下载大包", "task 大包下载完毕", "task 安装成功",
                                                "click 立即体验"}));
}

TEST_F(MainWindow, CustomPageInstallsIntoTheChosenFolderWithTheChosenShortcuts) {
  fixtures::PackageServer packages(FakePackageBytes());
  S::DownloadUrl = Wide(packages.PackageUrl());
  S::DownloadType = 3;  // the segmented downloader, this time
  FakeRole setup(L"SETUP", {});
  Open();
  Click(L"customeBtn");
  ASSERT_EQ(Page(), 1);
  EXPECT_TRUE(Control(L"backBtn")->IsVisible());
  const std::wstring chosen = Folder(L"chosen");
  system_.QueueFolderChoice(chosen);
  Click(L"chDirBtn");
  EXPECT_EQ(Control(L"installDirEdit")->GetText(), chosen);
  Click(L"createDSCb");  // no desktop shortcut
  EXPECT_FALSE(static_cast<COptionUI*>(Control(L"createDSCb"))->IsSelected());

  Click(L"customeInstallBtn");
  ASSERT_TRUE(RunUntil([&] { return Page() == 3; })) << "page " << Page();
  const std::wstring folder = chosen + kPathSeparator + L"PXVideoTools";
  EXPECT_EQ(window_->InstallFolder(), folder);
  InstallRecord record;
  ReadInstallRecord(record);
  EXPECT_EQ(record.InstallPath, folder);
  const std::vector<std::wstring> runs = setup.RecordedCommandLines();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find(L" -dsc=false -ssc=true"), std::wstring::npos) << Narrow(runs[0]);
  EXPECT_NE(runs[0].find(L"/D=" + folder), std::wstring::npos) << Narrow(runs[0]);
  const std::vector<std::string> funnel = Funnel();
  ASSERT_GE(funnel.size(), 2u);
  EXPECT_EQ(funnel[0], "click 自定义安装");
  EXPECT_EQ(funnel[1], "click 自定义安装_立即安装");
}

TEST_F(MainWindow, DownloadFailureAsksAndARetrySucceeds) {
  fixtures::PackageServer packages(FakePackageBytes());
  packages.AnswerHeadWith(404);
  S::DownloadUrl = Wide(packages.PackageUrl());
  FakeRole setup(L"SETUP", {});
  answers_ = {0};  // "重新安装"
  onMessage_ = [&](const Shown& shown) {
    if (shown.file == L"NetworkTipWnd.xml") packages.AnswerHeadWith(0);  // the network is back
  };
  Open();
  Click(L"defaultInstallBtn");
  ASSERT_TRUE(RunUntil([&] { return Page() == 3; })) << "page " << Page();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].file, L"NetworkTipWnd.xml");
  EXPECT_EQ(shown_[0].text, L"当前网络环境较差，请在网络通畅时进行重试");

  const std::vector<std::string> funnel = Funnel();
  const auto count = [&](const std::string& line) { return std::count(funnel.begin(), funnel.end(), line); };
  EXPECT_EQ(count("task 下载器启动"), 1);
  EXPECT_EQ(count("task 开始下载大包"), 2);
  EXPECT_EQ(count("view 安装中"), 2);
  EXPECT_EQ(funnel.back(), "task 安装成功");
  // The downloader reports each failed attempt under the same name; the
  // window's one report describes the machine.
  std::vector<std::string> reports;
  for (const std::string& reason : TaskReasons("下载失败原因"))
    if (reason.rfind("1.code=", 0) == 0) reports.push_back(reason);
  ASSERT_EQ(reports.size(), 1u);
  uint32_t network = 0;
  {
    Utils::ComApartment com;
    network = Utils::CheckNetwork();
  }
  // Every field in its place: the downloader's code and text, the folder's
  // free gigabytes with two decimals, the access, the connectivity answer.
  const std::regex whole("1\\.code=-?[0-9]+；2\\.msg=[^；]*；3\\.缓存磁盘容量=[0-9]+\\.[0-9]{2}G；"
                         "4\\.缓存读写权限=可读；5\\.服务器连接状态code=" + std::to_string(network));
  EXPECT_TRUE(std::regex_match(reports[0], whole)) << reports[0];
}

TEST_F(MainWindow, DigestMismatchEndsWithTheQuestionAndNothingInstalled) {
  fixtures::PackageServer packages(FakePackageBytes());
  S::DownloadUrl = Wide(packages.PackageUrl("0123456789abcdef0123456789abcdef"));
  FakeRole setup(L"SETUP", {});
  answers_ = {1};  // "稍后再试"
  Open();
  Click(L"defaultInstallBtn");
  ASSERT_TRUE(RunUntil([&] { return !shown_.empty(); }));
  TestSupport::Settle(system_);
  EXPECT_EQ(shown_[0].file, L"NetworkTipWnd.xml");
  EXPECT_EQ(Page(), 0);
  EXPECT_FALSE(Closed());  // nothing was recorded, so "later" keeps the window
  EXPECT_TRUE(setup.RecordedCommandLines().empty());
  InstallRecord record;
  ReadInstallRecord(record);
  EXPECT_TRUE(record.InstallPath.empty());
  const std::vector<std::string> funnel = Funnel();
  EXPECT_NE(std::find(funnel.begin(), funnel.end(), "task 下载失败原因"), funnel.end());
  EXPECT_EQ(std::find(funnel.begin(), funnel.end(), "task 大包下载完毕"), funnel.end());
}

TEST_F(MainWindow, SetupFailureShowsItsTextAndReturnsToTheFirstPage) {
  fixtures::PackageServer packages(FakePackageBytes());
  S::DownloadUrl = Wide(packages.PackageUrl());
  FakeRole setup(L"SETUP", {"out Encode=UTF8\\n", "out Progress=80\\n", "out Error=磁盘写入失败\\n", "exit 3"});
  Open();
  const std::wstring folder = Control(L"installDirEdit")->GetText();
  // Another test's install may have left one in the default folder (Windows).
  Utils::RemoveFile(folder + kPathSeparator + L"set.ini");
  Click(L"defaultInstallBtn");
  ASSERT_TRUE(RunUntil([&] { return !shown_.empty(); }));
  TestSupport::Settle(system_);
  EXPECT_EQ(shown_[0].file, L"MessageBox2Wnd.xml");
  EXPECT_EQ(shown_[0].text, L"磁盘写入失败");
  EXPECT_EQ(shown_[0].caption, L"温馨提示");
  EXPECT_EQ(Page(), 0);
  // The bar stood past 70: it starts again from nothing.
  EXPECT_EQ(static_cast<CProgressUI*>(Control(L"installPrg"))->GetValue(), 0);
  EXPECT_EQ(Control(L"progressLb")->GetText(), L"正在安装中:0%，请稍候...");
  InstallRecord record;
  ReadInstallRecord(record);
  EXPECT_TRUE(record.InstallPath.empty());
  // The settings file written for the package as it started goes with it.
  EXPECT_FALSE(Utils::FileExists(folder + kPathSeparator + L"set.ini"));
  EXPECT_EQ(TaskReasons("安装失败原因"), std::vector<std::string>{":1.code=1000；2.msg=磁盘写入失败"});
}

TEST_F(MainWindow, ProgressFollowsTheDownloadShareThenThePseudoInstallProgress) {
  Open();
  JobEventMailbox& mailbox = *window_->Mailbox();
  auto progress = [&] { return static_cast<CProgressUI*>(Control(L"installPrg"))->GetValue(); };
  mailbox.Send(1001, 0, L"");
  mailbox.Send(1002, 0.5, L"");
  TestSupport::Settle(system_);
  EXPECT_EQ(progress(), 35);
  EXPECT_EQ(Control(L"progressLb")->GetText(), L"正在安装中:35%，请稍候...");
  system_.AdvanceClock(61000);  // a slow download
  mailbox.Send(1002, 0.6, L"");
  TestSupport::Settle(system_);
  EXPECT_EQ(Control(L"progressLb")->GetText(), L"正在安装中:42%，请耐心等待...");

  const int expected[] = {74, 78, 83, 88, 92, 97, 98, 98};
  for (int percent : expected) {
    mailbox.Send(2002, 0.0, L"");
    TestSupport::Settle(system_);
    EXPECT_EQ(progress(), percent);
  }
  EXPECT_EQ(mailbox.Pending(), 0u);
}

TEST_F(MainWindow, ASetupFailureBelowSeventyKeepsTheBar) {
  Open();
  StartHeldAttempt();
  JobEventMailbox& mailbox = *window_->Mailbox();
  mailbox.Send(1002, 60.0 / 70.0, L"");  // 60 percent
  mailbox.Send(2004, 0, L"");
  TestSupport::Settle(system_);
  EXPECT_EQ(static_cast<CProgressUI*>(Control(L"installPrg"))->GetValue(), 60);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, L"安装失败");
  EXPECT_EQ(Page(), 0);
}

TEST_F(MainWindow, ThirdPartyLauncherReportIsSentOnceAndTimersFollowTheSetup) {
  Open();
  StartHeldAttempt();
  window_->PostMessage(kLauncherMessage, 7, 9);
  window_->PostMessage(kLauncherMessage);
  JobEventMailbox& mailbox = *window_->Mailbox();
  mailbox.Send(1001, 0, L"");  // the first download start does not report again
  mailbox.Send(3007, 0, L"");  // no front timer
  mailbox.Send(3008, 500, L"");
  mailbox.Send(2003, 0, L"");
  TestSupport::Settle(system_);
  EXPECT_EQ(Page(), 3);
  system_.AdvanceClock(499);
  TestSupport::Settle(system_);
  EXPECT_FALSE(Closed());
  system_.AdvanceClock(1);
  TestSupport::Settle(system_);
  EXPECT_TRUE(Closed());  // the setup's close time
  const std::vector<std::string> funnel = Funnel();
  EXPECT_EQ(std::count(funnel.begin(), funnel.end(), "task 下载器启动"), 1);
}

TEST_F(MainWindow, AfterSuccessTheWindowComesToTheFrontOnceUnlessTheSetupSaysNot) {
  for (const bool setupSaysNot : {false, true}) {
    Open();
    StartHeldAttempt();
    JobEventMailbox& mailbox = *window_->Mailbox();
    if (setupSaysNot) mailbox.Send(3007, 0, L"");
    mailbox.Send(2003, 0, L"");
    TestSupport::Settle(system_);
    ASSERT_EQ(Page(), 3);
    window_->GetNative()->Show(ShowCommand::Minimize);
    system_.AdvanceClock(2999);
    TestSupport::Settle(system_);
    EXPECT_TRUE(window_->GetNative()->IsMinimized());
    system_.AdvanceClock(1);  // the default 3000 ms
    TestSupport::Settle(system_);
    EXPECT_EQ(window_->GetNative()->IsMinimized(), setupSaysNot) << setupSaysNot;
    window_.reset();
    heldServer_.reset();
    Utils::DeleteUserKeyTree(kInstallRecordKey);  // the success was recorded
  }
}

TEST_F(MainWindow, AnAttemptEndsOnceThoughItsFailureComesTwice) {
  Open();
  StartHeldAttempt();
  // The message is modal: the second failure arrives while it is shown.
  onMessage_ = [&](const Shown&) { TestSupport::Settle(system_); };
  JobEventMailbox& mailbox = *window_->Mailbox();
  mailbox.Send(2004, 1000, L"first");
  mailbox.Send(2004, 1000, L"second");
  TestSupport::Settle(system_);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, L"first");
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(TaskReasons("安装失败原因").size(), 1u);
}

// Refused before anything is downloaded: a folder that cannot be made, and
// (where the test can set the system's answer) a poor connection.
TEST_F(MainWindow, AnInstallIsRefusedBeforeAnyDownload) {
  const struct {
    const char* name;
    bool unmakeableFolder;
    std::optional<Utils::ConnectivityReading> reading;
    const wchar_t* message;
  } cases[] = {
      {"folder", true, std::nullopt, L"无效路径"},
      {"no connectivity", false, Utils::ConnectivityReading{0, false},
       L"当前网络环境较差，请在网络通畅时进行安装"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reading && !SetTestConnectivity(c.reading)) continue;  // the real system answers here
    fixtures::PackageServer packages(FakePackageBytes());
    S::DownloadUrl = Wide(packages.PackageUrl());
    S::IsCheckNet = c.reading.has_value();
    FakeRole setup(L"SETUP", {});
    shown_.clear();
    Open();
    std::wstring folder = Control(L"installDirEdit")->GetText();
    if (c.unmakeableFolder) {
      const std::wstring file = Folder(L"a-file");
      ASSERT_TRUE(Utils::WriteFileBytes(file, "not a folder"));
      folder = file + kPathSeparator + L"PXVideoTools";
    }
    window_->BeginInstall(folder, true, true);
    ASSERT_TRUE(RunUntil([&] { return !shown_.empty(); }));
    TestSupport::Settle(system_);
    EXPECT_EQ(shown_[0].file, L"MessageBox2Wnd.xml");
    EXPECT_EQ(shown_[0].text, c.message);
    EXPECT_NE(Page(), 2);
    window_.reset();
    EXPECT_TRUE(packages.PackageRequests().empty());
    EXPECT_TRUE(setup.RecordedCommandLines().empty());
    SetTestConnectivity(Utils::ConnectivityReading{0x40, true});
  }
}

TEST_F(MainWindow, OneAttemptAtATime) {
  fixtures::PackageServer packages(FakePackageBytes());
  S::DownloadUrl = Wide(packages.PackageUrl());
  S::IsCheckNet = connectivitySet_;
  FakeRole setup(L"SETUP", {});
  Open();
  const std::wstring folder = Control(L"installDirEdit")->GetText();
  window_->BeginInstall(folder, true, true);
  window_->BeginInstall(folder, true, true);  // a second click before the first has started
  ASSERT_TRUE(RunUntil([&] { return Page() == 3; })) << "page " << Page();
  window_.reset();  // waits for every stage
  EXPECT_EQ(setup.RecordedCommandLines().size(), 1u);
  EXPECT_EQ(Count(packages.PackageRequests(), "HEAD"), 1u);
}

TEST_F(MainWindow, ClosingAsksOutsideTheInstallPageAndNotAtTheEnd) {
  Open();
  answers_ = {1, 0};
  Click(L"closebtn");  // "否"
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].file, L"ExitTipWnd.xml");
  EXPECT_FALSE(Closed());

  // While installing, a close request does nothing.
  static_cast<CTabLayoutUI*>(Control(L"mainTabLt"))->SelectItem(2);
  TestSupport::Settle(system_);
  EXPECT_FALSE(Control(L"titleGrpCtn")->IsVisible());
  window_->Close(1);
  TestSupport::Settle(system_);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(shown_.size(), 1u);

  static_cast<CTabLayoutUI*>(Control(L"mainTabLt"))->SelectItem(0);
  Click(L"closebtn");  // "是"
  EXPECT_EQ(shown_.size(), 2u);
  EXPECT_TRUE(Closed());
}

TEST_F(MainWindow, OnTheLastPageTheCloseButtonClosesWithoutAQuestion) {
  Open();
  static_cast<CTabLayoutUI*>(Control(L"mainTabLt"))->SelectItem(3);
  Click(L"closebtn");
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(Closed());
}

// An earlier installation of the fake product: its files and its record.
class EarlierInstallation : public MainWindow {
 protected:
  EarlierInstallation() {
    folder_ = Folder(L"earlier");
    Utils::CreateOneFolder(folder_);
    CopyFakePackage(folder_ + kPathSeparator + L"uninst.ep");
    CopyFakePackage(folder_ + kPathSeparator + S::AppName + L".exe");
    WriteInstallRecord(folder_, L"");
  }
  std::wstring folder_;
};

TEST_F(EarlierInstallation, UpdatingUninstallsFirstThenInstallsIntoTheRecordedFolder) {
  fixtures::PackageServer packages(FakePackageBytes());
  S::DownloadUrl = Wide(packages.PackageUrl());
  FakeRole uninstaller(L"UNINSTALLER", {});
  FakeRole setup(L"SETUP", {});
  answers_ = {0};  // "安装最新版本"
  Open();
  ASSERT_TRUE(RunUntil([&] { return Page() == 3; })) << "page " << Page();
  ASSERT_GE(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].file, L"InstalledPathTipWnd.xml");
  EXPECT_EQ(shown_[0].text, L"检测到计算机中已存在此软件，是否为您更新为最新版本？");
  const std::vector<std::wstring> uninstalls = uninstaller.RecordedCommandLines();
  ASSERT_EQ(uninstalls.size(), 1u);
  EXPECT_NE(uninstalls[0].find(L"_?=" + folder_), std::wstring::npos) << Narrow(uninstalls[0]);
  const std::vector<std::wstring> setups = setup.RecordedCommandLines();
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_NE(setups[0].find(L"/D=" + folder_), std::wstring::npos) << Narrow(setups[0]);
  EXPECT_EQ(window_->InstallFolder(), folder_);

  // The check belongs to the window's opening: the same message later asks nothing.
  window_->PostMessage(CMainWnd::kCheckEarlierMessage);
  TestSupport::Settle(system_);
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(Page(), 3);
}

// Asked to install anew (-insnew=true): no question, the uninstaller and
// then the install into the recorded folder with both shortcuts.
TEST_F(EarlierInstallation, InstallingAnewAsksNothingAndUpdatesTheRecordedFolder) {
  fixtures::PackageServer packages(FakePackageBytes());
  S::DownloadUrl = Wide(packages.PackageUrl());
  S::InsNew = true;
  FakeRole uninstaller(L"UNINSTALLER", {});
  FakeRole setup(L"SETUP", {});
  Open();
  ASSERT_TRUE(RunUntil([&] { return Page() == 3; })) << "page " << Page();
  window_.reset();
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(uninstaller.RecordedCommandLines().size(), 1u);
  const std::vector<std::wstring> setups = setup.RecordedCommandLines();
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_NE(setups[0].find(L"/D=" + folder_), std::wstring::npos) << Narrow(setups[0]);
  EXPECT_NE(setups[0].find(L" -dsc=true -ssc=true"), std::wstring::npos) << Narrow(setups[0]);
}

// A success that already started the download is the uninstall step's
// result: a failure printed after it changes nothing.
TEST_F(EarlierInstallation, AFailureAfterTheUninstallersSuccessLeavesTheInstallGoing) {
  fixtures::PackageServer packages(FakePackageBytes());
  S::DownloadUrl = Wide(packages.PackageUrl());
  FakeRole uninstaller(L"UNINSTALLER",
                       {"out Encode=UTF8\\nState=Success\\n", "sleep 50", "out Error=无法卸载\\nState=Fail\\n"});
  FakeRole setup(L"SETUP", {});
  answers_ = {0};  // "安装最新版本"
  Open();
  ASSERT_TRUE(RunUntil([&] { return Page() == 3; })) << "page " << Page();
  window_.reset();  // waits for every stage
  EXPECT_EQ(shown_.size(), 1u);  // the update question alone
  EXPECT_EQ(setup.RecordedCommandLines().size(), 1u);
  EXPECT_TRUE(Utils::FileExists(folder_ + kPathSeparator + L"set.ini"));  // recorded as installed
  EXPECT_EQ(TaskReasons("安装成功").size(), 1u);
}

TEST_F(EarlierInstallation, AFailedUninstallEndsTheAttemptBeforeAnyDownload) {
  fixtures::PackageServer packages(FakePackageBytes());
  S::DownloadUrl = Wide(packages.PackageUrl());
  // An error, a failure and then a success: the first ends the attempt.
  FakeRole uninstaller(L"UNINSTALLER",
                       {"out Encode=UTF8\\nError=无法卸载\\n", "sleep 50", "out State=Fail\\n", "sleep 50",
                        "out State=Success\\n"});
  FakeRole setup(L"SETUP", {});
  answers_ = {0};  // "安装最新版本"
  onMessage_ = [&](const Shown&) { TestSupport::Settle(system_); };
  Open();
  ASSERT_TRUE(RunUntil([&] { return Closed(); }));
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].file, L"MessageBox1Wnd.xml");
  EXPECT_EQ(shown_[1].text, L"安装程序检测到Pellux视频工具箱\r\n正在运行，请退出程序后再安装");
  EXPECT_EQ(shown_[1].caption, L"温馨提示");
  window_.reset();  // waits for the uninstaller
  EXPECT_EQ(uninstaller.RecordedCommandLines().size(), 1u);
  EXPECT_TRUE(packages.PackageRequests().empty());
  EXPECT_TRUE(setup.RecordedCommandLines().empty());
}

TEST_F(EarlierInstallation, OpeningTheInstalledProductClosesTheInstaller) {
  FakeRole product(L"PRODUCT", {});
  answers_ = {1};  // "打开软件"
  Open();
  ASSERT_TRUE(RunUntil([&] { return Closed(); }));
  EXPECT_EQ(window_->ProductPath(), folder_ + kPathSeparator + S::AppName + L".exe");
  EXPECT_TRUE(RunUntil([&] { return !product.RecordedCommandLines().empty(); }));
}

TEST_F(EarlierInstallation, ARunningProductIsReportedAndTheInstallerCloses) {
  FakeRole product(L"PRODUCT", {"wait-input"});
  Utils::ChildProcess running;
  running.Start(L"\"" + folder_ + kPathSeparator + S::AppName + L".exe\"");
  ASSERT_TRUE(RunUntil([&] { return !product.RecordedCommandLines().empty(); }));
  Open();
  ASSERT_TRUE(RunUntil([&] { return Closed(); }));
  ASSERT_EQ(shown_.size(), 1u);  // no update question
  EXPECT_EQ(shown_[0].file, L"MessageBox1Wnd.xml");
  EXPECT_EQ(shown_[0].text, L"安装程序检测到Pellux视频工具箱\r\n正在运行，请退出程序后再安装");
  EXPECT_EQ(shown_[0].caption, L"温馨提示");
  running.CloseInput();
  EXPECT_TRUE(running.Wait(60000));
}

TEST(ProgressText, FormatsOnlyTheNumberAndPercentSigns) {
  EXPECT_EQ(FormatProgressText(L"正在安装中:%d%%，请稍候...", 42), L"正在安装中:42%，请稍候...");
  EXPECT_EQ(FormatProgressText(L"%s %d %d %n%", 7), L"%s 7 %d %n%");
  EXPECT_EQ(FormatProgressText(std::wstring(300, L'x'), 1).size(), 249u);
}

}  // namespace
