// The real KelvraInstaller.exe, started by the test and driven as a user
// drives it: clicks posted to its real windows at the places the skin's
// layouts give its controls, a folder typed into its system edit field, its
// dialogs found by their window class. Behind it are the package server in
// this process (serving the fake setup package) and the collection server,
// which gets the installer's funnel when it exits. Each test checks what the
// user sees (windows and dialogs; screenshots of each are kept under
// screenshots\e2e beside the test program), what the servers got, and what
// the run leaves: the registry record, the folder's files, the exit code.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/install_record.h"
#include "fixtures/collect_server.h"
#include "fixtures/batch_decoding.h"
#include "fixtures/package_server.h"
#include "support/fake_package.h"
#include "support/program_runner.h"
#include "support/program_windows.h"
#include "support/test_files.h"
#include "support/window_capture.h"
#include "support/modal_run.h"
#include "ui/headless_window.h"
#include "ui/message_box_wnd.h"
#include "utils/child_process.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/profile_access.h"
#include "utils/registry.h"
#include "utils/text_convert.h"
#include "utils/work_folder.h"

namespace {

using SkinUI::Point;
using SkinUI::WindowHandle;
using TestSupport::ClickAt;
using TestSupport::StartedProgram;
using TestSupport::WaitUntil;
using TestSupport::WaitUntilPainted;

std::wstring Wide(const std::string& text) { return Utils::NarrowToWide(text, Utils::kUtf8CodePage); }
std::string Narrow(const std::wstring& text) { return Utils::WideToNarrow(text, Utils::kUtf8CodePage); }

// Where a user clicks: the centres of the controls in client coordinates,
// as the skin's layouts place them (tests/ui/skin_layouts_test.cpp pins the
// same rectangles for the first page and the dialogs).
namespace MainWnd {
constexpr Point kDefaultInstall{300, 236};  // "defaultInstallBtn" 200,213 - 400,259 (page 0)
constexpr Point kCustom{539, 370};          // "customeBtn" 489,361 - 589,379 (page 0)
constexpr Point kFolderEdit{299, 195};      // "installDirEdit" 129,177 - 469,213 (page 1)
constexpr Point kCustomInstall{300, 323};   // "customeInstallBtn" 200,300 - 400,346 (page 1)
constexpr Point kOpenProduct{300, 317};     // "openProduceBtn" 200,294 - 400,340 (page 3)
constexpr Point kClose{574, 24};            // "closebtn" 562,12 - 586,36 (title row)
// The first page on the screen: a point of the logo's icon, shown only there.
constexpr Point kLogo{190, 140};
constexpr uint32_t kLogoBlue = 0x267EFE;
// The custom page on the screen: "chDirBtn" (479,177 - 560,213) left of its
// text, blue only there. A click waits for it: input is handled before
// the paint that places a newly shown page's controls.
constexpr Point kFolderButton{488, 195};
constexpr uint32_t kFolderButtonBlue = 0x217CFE;
}  // namespace MainWnd
constexpr Point kNetworkRetry{306, 145};    // NetworkTipWnd "okBtn" 268,130 - 344,160
constexpr Point kNetworkLater{220, 145};    // NetworkTipWnd "cancelBtn" 182,130 - 258,160
constexpr Point kUpdateInstall{301, 144};   // InstalledPathTipWnd "okBtn" 246,128 - 356,160
constexpr Point kExitYes{205, 146};         // ExitTipWnd "okBtn" 167,130 - 243,162
constexpr Point kMessage1Close{340, 15};    // MessageBox1Wnd "closebtn" 328,3 - 352,27
constexpr Point kMessage2Close{336, 15};    // MessageBox2Wnd "closebtn" 324,3 - 348,27

constexpr uint32_t kDialogBlue = 0x1675FE;  // the filled dialog button

// The dialog of that skin file as it should look with that text and caption:
// the same window built on the headless window system in this process,
// which renders text through the same system as the installer does.
SkinUI::Surface ExpectedDialog(const std::wstring& file, const std::wstring& text, const std::wstring& caption) {
  SkinUI::CHeadlessWindowSystem system;
  SkinUI::CMessageBoxWnd box(system, SkinUI::SkinWindowSettings(file));
  if (!box.Create(0, L"消息框", {0, 0, 400, 300})) return {};
  if (box.TextLabel()) box.TextLabel()->SetText(text);
  if (box.CaptionLabel()) box.CaptionLabel()->SetText(caption);
  box.ShowWindow();
  TestSupport::Settle(system);
  return system.Find(box.GetHWND())->Frame();
}

// Opaque pixels of `expected` whose colour differs on the screen.
size_t Differences(const SkinUI::Surface& shown, const SkinUI::Surface& expected) {
  if (shown.Width() != expected.Width() || shown.Height() != expected.Height()) return SIZE_MAX;
  size_t count = 0;
  for (size_t i = 0; i < expected.Pixels().size(); ++i)
    if (expected.Pixels()[i] >> 24 == 0xFF && (expected.Pixels()[i] & 0xFFFFFF) != (shown.Pixels()[i] & 0xFFFFFF))
      ++count;
  return count;
}

class InstallerEndToEnd : public ::testing::Test {
 protected:
  InstallerEndToEnd() {
    // The Wine prefix outlives the run: no record or default folder of an
    // earlier run may decide this one.
    Utils::DeleteUserKeyTree(kInstallRecordKey);
    InstallerPrivileges privileges;
    defaultFolder_ = DefaultInstallFolder({}, privileges);
    RemoveFolder(defaultFolder_);

    // A copy of the installer with settings of its own: the collection
    // server's address, and its analytics files inside the test's folder.
    const std::wstring folder = scratch_.File(L"installer");
    Utils::CreateFolderTree(folder);
    installer_ = folder + L"\\KelvraInstaller.exe";
    EXPECT_TRUE(Utils::CopyFileReplacing(BesideTestProgram(L"KelvraInstaller"), installer_));
    WriteBytes(folder + L"\\KelvraInstallerConfig.ini",
               "[Install]\r\nAnalyticsUrl=" + collect_.Url() + "\r\n");
    WriteBytes(folder + L"\\Set.ini", "[Install]\r\nQZUsageAnalyticsIni=" +
                                          Narrow(scratch_.File(L"analytics")) + "\\state.ini\r\n");
  }
  ~InstallerEndToEnd() override {
    program_.reset();
    Utils::DeleteUserKeyTree(kInstallRecordKey);
    RemoveFolder(defaultFolder_);
  }

  static void RemoveFolder(const std::wstring& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(folder), ignored);
  }

  // Starts the installer; the network list of Wine's prefix is not asked
  // (see docs/decisions.md).
  void Start(const std::wstring& url) {
    program_.emplace(installer_, std::vector<std::wstring>{L"-downloadurl=" + url, L"-ischecknet=false"});
    ASSERT_TRUE(program_->Started());
  }

  // The installer's shown window of that class, painted; 0 when none came.
  WindowHandle Window(const std::wstring& className) {
    return TestSupport::WaitForProcessWindow(*program_, className);
  }
  bool Gone(WindowHandle window) {
    return WaitUntil([&] { return !IsWindow(reinterpret_cast<HWND>(window)) ||
                                  !IsWindowVisible(reinterpret_cast<HWND>(window)); });
  }

  // What the user sees now, kept as screenshots\e2e\<name>.png; a page
  // that keeps changing (the installing page) is taken as it is.
  SkinUI::Surface Shot(WindowHandle window, const std::wstring& name, bool settled = true) {
    EXPECT_TRUE(WaitUntilPainted(window));
    SkinUI::Surface shot = settled ? TestSupport::SettledPicture(window) : TestSupport::CaptureWindow(window);
    EXPECT_TRUE(SaveSurfacePng(shot, TestSupport::ScreenshotFolder(L"e2e") + L"\\" + name + L".png"));
    return shot;
  }

  // Closes the window on the first or custom page, answering "是".
  void CloseAsking(WindowHandle main) {
    ASSERT_TRUE(WaitUntilPainted(main));
    ClickAt(main, MainWnd::kClose);
    const WindowHandle question = Window(L"ExitTipWnd");
    ASSERT_NE(question, 0u);
    ExpectShows(question, L"ExitTipWnd.xml", L"", L"");
    Shot(question, L"exit-question");
    ClickAt(question, kExitYes);
  }

  // Waits until the dialog on the screen looks as it should with that text
  // and caption; a mismatch keeps both pictures for people to compare.
  void ExpectShows(WindowHandle dialog, const std::wstring& file, const std::wstring& text,
                   const std::wstring& caption) {
    const SkinUI::Surface expected = ExpectedDialog(file, text, caption);
    ASSERT_GT(expected.Width(), 0);
    SkinUI::Surface shown;
    const bool same = WaitUntil([&] {
      shown = TestSupport::CaptureWindow(dialog);
      return Differences(shown, expected) == 0;
    }, 20000);
    if (!same) {
      const std::wstring folder = TestSupport::ScreenshotFolder(L"e2e");
      SaveSurfacePng(shown, folder + L"\\mismatch-shown.png");
      SaveSurfacePng(expected, folder + L"\\mismatch-expected.png");
    }
    EXPECT_TRUE(same) << Narrow(file) << ": " << Differences(shown, expected) << " pixels differ";
  }

  std::optional<int> ExitCode() { return program_->WaitForExit(); }

  InstallRecord Record() {
    InstallRecord record;
    ReadInstallRecord(record);
    return record;
  }
  bool WaitForRecordedUninstaller() {
    return WaitUntil([&] { return Utils::ReadUserText(kInstallRecordKey, L"UnInstallEp").has_value(); });
  }

  // The funnel as the collection server got it, one line per record
  // ("click 立即安装", "view 安装中", "task 下载器启动"); asked once the
  // installer has ended, as it delivers when it exits.
  std::vector<std::string> Funnel() const {
    return fixtures::FunnelLines(collect_.Records());
  }
  // The window's own download failure reports (the downloader's notices
  // carry the same name): every field in its place.
  std::vector<std::string> WindowFailureReports() const {
    static const std::regex whole("1\\.code=-?[0-9]+；2\\.msg=[^；]*；3\\.缓存磁盘容量=[0-9]+\\.[0-9]{2}G；"
                                  "4\\.缓存读写权限=可读；5\\.服务器连接状态code=[0-9]+");
    std::vector<std::string> reports;
    for (const Json::Value& record : collect_.Records()) {
      const std::string reason = record["properties"]["qz_reason"].asString();
      if (record["properties"]["qz_task_name"].asString() == "下载失败原因" && reason.rfind("1.code=", 0) == 0) {
        EXPECT_TRUE(std::regex_match(reason, whole)) << reason;
        reports.push_back(reason);
      }
    }
    return reports;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  std::wstring Package(const std::wstring& folder) const { return folder + L"\\__Package_PXVideoTools.exe"; }

  TempFolder scratch_;
  fixtures::CollectServer collect_;
  std::wstring installer_;
  std::wstring defaultFolder_;
  std::optional<StartedProgram> program_;
};

TEST_F(InstallerEndToEnd, DefaultInstallRecordsTheFolderAndStartsTheProduct) {
  fixtures::PackageServer packages(FakePackageBytes());
  packages.Throttle(6u << 20);  // about two seconds on the installing page
  FakeRole setup(L"SETUP", {});
  FakeRole product(L"PRODUCT", {});
  Start(Wide(packages.RedirectUrl(1)));
  const WindowHandle main = Window(L"MainWnd");
  ASSERT_NE(main, 0u);
  const SkinUI::Surface start = Shot(main, L"default-0-start");
  EXPECT_EQ(start.Width(), 600);
  EXPECT_EQ(start.Height(), 400);

  ClickAt(main, MainWnd::kDefaultInstall);
  ASSERT_TRUE(WaitUntil([&] {
    for (const auto& request : packages.PackageRequests())
      if (request.method == "GET" && request.bodyBytes > 0) return true;
    return false;
  }));
  ASSERT_TRUE(WaitUntil([&] {  // the first page has left the screen
    const uint32_t logo = TestSupport::CaptureWindow(main).At(MainWnd::kLogo.x, MainWnd::kLogo.y);
    return (logo & 0xFFFFFF) != MainWnd::kLogoBlue;
  }));
  Shot(main, L"default-2-installing", false);

  ASSERT_TRUE(WaitUntil([&] { return !Record().InstallPath.empty(); }));
  ASSERT_TRUE(WaitUntilPainted(main));
  Shot(main, L"default-3-finished");
  ClickAt(main, MainWnd::kOpenProduct);
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_TRUE(WaitUntil([&] { return !product.RecordedCommandLines().empty(); }));

  const InstallRecord record = Record();
  EXPECT_EQ(record.InstallPath, defaultFolder_);
  EXPECT_EQ(record.UnInstallEp, defaultFolder_ + L"\\uninst.ep");
  EXPECT_EQ(Utils::ReadProfileString(L"Install", L"AppName", L"", 64, defaultFolder_ + L"\\set.ini"),
            L"PXVideoTools");
  EXPECT_TRUE(Utils::FileExists(defaultFolder_ + L"\\PXVideoTools.exe"));
  EXPECT_FALSE(Utils::FileExists(Package(defaultFolder_)));
  const std::vector<std::wstring> runs = setup.RecordedCommandLines();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find(L" -dsc=true -ssc=true"), std::wstring::npos) << Narrow(runs[0]);
  EXPECT_NE(runs[0].find(L"/D=" + defaultFolder_), std::wstring::npos) << Narrow(runs[0]);
  const std::vector<std::wstring> started = product.RecordedCommandLines();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_NE(started[0].find(defaultFolder_ + L"\\PXVideoTools.exe"), std::wstring::npos) << Narrow(started[0]);

  // The redirect, then the package itself, whole.
  const std::vector<fixtures::PackageRequest> requests = packages.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_NE(requests.front().path.find("redirect"), std::string::npos) << requests.front().path;
  uint64_t served = 0;
  for (const auto& request : packages.PackageRequests()) served += request.bodyBytes;
  EXPECT_EQ(served, packages.Size());

  EXPECT_EQ(Funnel(), (std::vector<std::string>{"click 立即安装", "view 安装中", "task 下载器启动",
                                                "task 开始下载大包", "task 大包下载完毕", "task 安装成功",
                                                "click 立即体验"}));
}

TEST_F(InstallerEndToEnd, CustomFolderTypedIntoTheFieldGetsTheProduct) {
  fixtures::PackageServer packages(FakePackageBytes());
  FakeRole setup(L"SETUP", {});
  Start(Wide(packages.PackageUrl()));
  const WindowHandle main = Window(L"MainWnd");
  ASSERT_NE(main, 0u);

  ClickAt(main, MainWnd::kCustom);
  ASSERT_TRUE(TestSupport::WaitForColour(main, MainWnd::kFolderButton, MainWnd::kFolderButtonBlue));
  ClickAt(main, MainWnd::kFolderEdit);
  WindowHandle edit = 0;
  ASSERT_TRUE(WaitUntil([&] {
    edit = TestSupport::FindChild(main, L"Edit");
    return edit && IsWindowVisible(reinterpret_cast<HWND>(edit));
  }));
  const std::wstring chosen = scratch_.File(L"chosen");
  EXPECT_EQ(TestSupport::TypeInto(edit, chosen), chosen);
  ASSERT_TRUE(WaitUntilPainted(main));
  Shot(main, L"custom-1-folder");

  ClickAt(main, MainWnd::kCustomInstall);
  ASSERT_TRUE(WaitUntil([&] { return !Record().InstallPath.empty(); }));
  const std::wstring folder = chosen + L"\\PXVideoTools";
  EXPECT_EQ(Record().InstallPath, folder);
  ASSERT_TRUE(WaitUntilPainted(main));
  Shot(main, L"custom-3-finished");
  ClickAt(main, MainWnd::kClose);  // the last page closes without a question
  EXPECT_EQ(ExitCode(), 0);

  EXPECT_TRUE(Utils::FileExists(folder + L"\\PXVideoTools.exe"));
  EXPECT_TRUE(Utils::FileExists(folder + L"\\set.ini"));
  EXPECT_FALSE(Utils::FileExists(Package(folder)));
  EXPECT_FALSE(Utils::FileExists(defaultFolder_ + L"\\PXVideoTools.exe"));
  const std::vector<std::wstring> runs = setup.RecordedCommandLines();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find(L"/D=" + folder), std::wstring::npos) << Narrow(runs[0]);
  EXPECT_EQ(Funnel(), (std::vector<std::string>{"click 自定义安装", "click 自定义安装_立即安装", "view 安装中",
                                                "task 下载器启动", "task 开始下载大包", "task 大包下载完毕",
                                                "task 安装成功"}));
}

TEST_F(InstallerEndToEnd, DownloadFailureAsksAndRetryingInstalls) {
  fixtures::PackageServer packages(FakePackageBytes());
  packages.AnswerHeadWith(404);
  FakeRole setup(L"SETUP", {});
  Start(Wide(packages.PackageUrl()));
  const WindowHandle main = Window(L"MainWnd");
  ASSERT_NE(main, 0u);
  ClickAt(main, MainWnd::kDefaultInstall);

  const WindowHandle question = Window(L"NetworkTipWnd");
  ASSERT_NE(question, 0u);
  EXPECT_TRUE(TestSupport::WaitForColour(question, {kNetworkRetry.x - 30, kNetworkRetry.y}, kDialogBlue));
  ExpectShows(question, L"NetworkTipWnd.xml", L"当前网络环境较差，请在网络通畅时进行重试", L"");
  Shot(question, L"download-failed-question");
  EXPECT_TRUE(setup.RecordedCommandLines().empty());
  packages.AnswerHeadWith(0);  // the network is back
  ClickAt(question, kNetworkRetry);
  ASSERT_TRUE(Gone(question));

  ASSERT_TRUE(WaitUntil([&] { return !Record().InstallPath.empty(); }));
  EXPECT_EQ(Record().InstallPath, defaultFolder_);
  ASSERT_TRUE(WaitUntilPainted(main));
  ClickAt(main, MainWnd::kClose);
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_EQ(setup.RecordedCommandLines().size(), 1u);
  EXPECT_FALSE(Utils::FileExists(Package(defaultFolder_)));

  const std::vector<std::string> funnel = Funnel();
  EXPECT_EQ(Count(funnel, "click 立即安装"), 1);
  EXPECT_EQ(Count(funnel, "view 安装中"), 2);
  EXPECT_EQ(Count(funnel, "task 下载器启动"), 1);
  EXPECT_EQ(Count(funnel, "task 开始下载大包"), 2);
  EXPECT_GE(Count(funnel, "task 下载失败原因"), 1);
  EXPECT_EQ(WindowFailureReports().size(), 1u);
  EXPECT_EQ(Count(funnel, "task 大包下载完毕"), 1);
  ASSERT_FALSE(funnel.empty());
  EXPECT_EQ(funnel.back(), "task 安装成功");
}

TEST_F(InstallerEndToEnd, DigestMismatchLaterKeepsTheFirstPageAndNothingInstalled) {
  fixtures::PackageServer packages(FakePackageBytes());
  FakeRole setup(L"SETUP", {});
  Start(Wide(packages.PackageUrl("0123456789abcdef0123456789abcdef")));
  const WindowHandle main = Window(L"MainWnd");
  ASSERT_NE(main, 0u);
  ClickAt(main, MainWnd::kDefaultInstall);

  const WindowHandle question = Window(L"NetworkTipWnd");
  ASSERT_NE(question, 0u);
  ExpectShows(question, L"NetworkTipWnd.xml", L"当前网络环境较差，请在网络通畅时进行重试", L"");
  Shot(question, L"digest-mismatch-question");
  ClickAt(question, kNetworkLater);
  ASSERT_TRUE(Gone(question));
  // Nothing was recorded before, so "稍后再试" keeps the window, on the
  // first page: its "自定义安装" opens the custom page.
  EXPECT_TRUE(TestSupport::WaitForColour(main, MainWnd::kLogo, MainWnd::kLogoBlue));
  Shot(main, L"digest-mismatch-0-start");
  ClickAt(main, MainWnd::kCustom);
  EXPECT_TRUE(TestSupport::WaitForColour(main, MainWnd::kFolderButton, MainWnd::kFolderButtonBlue));
  CloseAsking(main);
  EXPECT_EQ(ExitCode(), 0);

  EXPECT_TRUE(setup.RecordedCommandLines().empty());
  EXPECT_TRUE(Record().InstallPath.empty());
  EXPECT_FALSE(Utils::FileExists(Package(defaultFolder_)));
  const std::vector<std::string> funnel = Funnel();
  EXPECT_GE(Count(funnel, "task 下载失败原因"), 1);
  EXPECT_EQ(WindowFailureReports().size(), 1u);
  EXPECT_EQ(Count(funnel, "task 大包下载完毕"), 0);
  EXPECT_EQ(Count(funnel, "task 安装成功"), 0);
  ASSERT_FALSE(funnel.empty());
  EXPECT_EQ(funnel.back(), "click 自定义安装");
}

TEST_F(InstallerEndToEnd, SetupFailureShowsItsMessageAndTheFirstPageStartsAgain) {
  fixtures::PackageServer packages(FakePackageBytes());
  FakeRole setup(L"SETUP", {"out Encode=UTF8\\n", "out Progress=80\\n", "out Error=磁盘写入失败\\n", "exit 3"});
  Start(Wide(packages.PackageUrl()));
  const WindowHandle main = Window(L"MainWnd");
  ASSERT_NE(main, 0u);

  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    ASSERT_TRUE(TestSupport::WaitForColour(main, MainWnd::kLogo, MainWnd::kLogoBlue));  // the first page
    ClickAt(main, MainWnd::kDefaultInstall);
    const WindowHandle message = Window(L"MessageBox2Wnd");
    ASSERT_NE(message, 0u);
    ExpectShows(message, L"MessageBox2Wnd.xml", L"磁盘写入失败", L"温馨提示");
    Shot(message, L"setup-failed-message-" + std::to_wstring(attempt));
    EXPECT_EQ(setup.RecordedCommandLines().size(), static_cast<size_t>(attempt));
    ClickAt(message, kMessage2Close);
    ASSERT_TRUE(Gone(message));
  }
  EXPECT_TRUE(TestSupport::WaitForColour(main, MainWnd::kLogo, MainWnd::kLogoBlue));
  Shot(main, L"setup-failed-0-start");
  CloseAsking(main);
  EXPECT_EQ(ExitCode(), 0);

  EXPECT_TRUE(Record().InstallPath.empty());
  EXPECT_FALSE(Utils::FileExists(Package(defaultFolder_)));
  const std::vector<std::string> funnel = Funnel();
  EXPECT_EQ(Count(funnel, "click 立即安装"), 2);
  EXPECT_EQ(Count(funnel, "task 大包下载完毕"), 2);
  EXPECT_EQ(Count(funnel, "task 安装失败原因"), 2);
  EXPECT_EQ(Count(funnel, "task 安装成功"), 0);
}

// An earlier installation of the fake product: its folder with the product
// and the uninstaller, and a record naming the folder (its uninstaller is
// then taken to be the folder's "uninst.ep").
class InstallerEndToEndEarlier : public InstallerEndToEnd {
 protected:
  InstallerEndToEndEarlier() {
    folder_ = scratch_.File(L"earlier");
    Utils::CreateFolderTree(folder_);
    CopyFakePackage(folder_ + L"\\uninst.ep");
    CopyFakePackage(folder_ + L"\\PXVideoTools.exe");
    Utils::WriteUserText(kInstallRecordKey, L"InstallPath", folder_);
  }
  std::wstring folder_;
};

TEST_F(InstallerEndToEndEarlier, UpdatingUninstallsFirstThenInstallsIntoTheRecordedFolder) {
  fixtures::PackageServer packages(FakePackageBytes());
  FakeRole uninstaller(L"UNINSTALLER", {});
  FakeRole setup(L"SETUP", {});
  Start(Wide(packages.PackageUrl()));
  const WindowHandle question = Window(L"InstalledPathTipWnd");
  ASSERT_NE(question, 0u);
  EXPECT_TRUE(TestSupport::WaitForColour(question, {kUpdateInstall.x - 52, kUpdateInstall.y}, kDialogBlue));
  ExpectShows(question, L"InstalledPathTipWnd.xml", L"检测到计算机中已存在此软件，是否为您更新为最新版本？", L"");
  Shot(question, L"update-question");
  ClickAt(question, kUpdateInstall);
  ASSERT_TRUE(Gone(question));

  ASSERT_TRUE(WaitForRecordedUninstaller());
  const WindowHandle main = Window(L"MainWnd");
  ASSERT_NE(main, 0u);
  Shot(main, L"update-3-finished");
  ClickAt(main, MainWnd::kClose);
  EXPECT_EQ(ExitCode(), 0);

  const std::vector<std::wstring> uninstalls = uninstaller.RecordedCommandLines();
  ASSERT_EQ(uninstalls.size(), 1u);
  EXPECT_NE(uninstalls[0].find(L"_?=" + folder_), std::wstring::npos) << Narrow(uninstalls[0]);
  EXPECT_NE(uninstalls[0].find(L"PXVideoTools_un_asa.exe\" /S"), std::wstring::npos) << Narrow(uninstalls[0]);
  const std::vector<std::wstring> setups = setup.RecordedCommandLines();
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_NE(setups[0].find(L"/D=" + folder_), std::wstring::npos) << Narrow(setups[0]);
  EXPECT_EQ(Record().InstallPath, folder_);
  EXPECT_EQ(Record().UnInstallEp, folder_ + L"\\uninst.ep");
  EXPECT_TRUE(Utils::FileExists(folder_ + L"\\PXVideoTools.exe"));
  EXPECT_TRUE(Utils::FileExists(folder_ + L"\\config.ini"));  // written by the new setup
  EXPECT_FALSE(Utils::FileExists(Package(folder_)));
  EXPECT_FALSE(Utils::FileExists(defaultFolder_ + L"\\PXVideoTools.exe"));
  const std::vector<std::string> funnel = Funnel();
  EXPECT_EQ(Count(funnel, "click 立即安装"), 0);  // nobody clicked it
  EXPECT_EQ(Count(funnel, "view 安装中"), 1);
  ASSERT_FALSE(funnel.empty());
  EXPECT_EQ(funnel.back(), "task 安装成功");
}

// The fake product started by the test, waiting for its input; closing the
// input ends it, and one that is still there at the end is ended by its id.
class RunningProduct {
 public:
  explicit RunningProduct(const std::wstring& path) { process_.Start(L"\"" + path + L"\""); }
  ~RunningProduct() {
    process_.CloseInput();
    if (process_.Wait(30000)) return;
    if (HANDLE handle = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process_.ProcessId())) {
      TerminateProcess(handle, 1);
      WaitForSingleObject(handle, 30000);
      CloseHandle(handle);
    }
  }
  bool EndsWhenAsked() {
    process_.CloseInput();
    return process_.Wait(TestSupport::kProgramWaitMs);
  }

 private:
  Utils::ChildProcess process_;
};

TEST_F(InstallerEndToEndEarlier, ARunningProductIsReportedAndTheInstallerEndsWithoutTheQuestion) {
  fixtures::PackageServer packages(FakePackageBytes());
  FakeRole product(L"PRODUCT", {"wait-input"});
  FakeRole uninstaller(L"UNINSTALLER", {});
  FakeRole setup(L"SETUP", {});
  RunningProduct running(folder_ + L"\\PXVideoTools.exe");
  ASSERT_TRUE(WaitUntil([&] { return !product.RecordedCommandLines().empty(); }));

  Start(Wide(packages.PackageUrl()));
  const WindowHandle message = Window(L"MessageBox1Wnd");
  ASSERT_NE(message, 0u);
  ExpectShows(message, L"MessageBox1Wnd.xml", L"安装程序检测到Pellux视频工具箱\r\n正在运行，请退出程序后再安装",
              L"温馨提示");
  Shot(message, L"product-running-message");
  ClickAt(message, kMessage1Close);
  bool asked = false;
  ASSERT_TRUE(WaitUntil([&] {
    asked = asked || TestSupport::FindProcessWindow(program_->Id(), L"InstalledPathTipWnd") != 0;
    return !program_->IsRunning();
  }));
  EXPECT_FALSE(asked);
  EXPECT_EQ(ExitCode(), 0);

  EXPECT_TRUE(packages.Requests().empty());
  EXPECT_TRUE(uninstaller.RecordedCommandLines().empty());
  EXPECT_TRUE(setup.RecordedCommandLines().empty());
  EXPECT_EQ(Record().InstallPath, folder_);  // left as it was
  EXPECT_TRUE(running.EndsWhenAsked());
  EXPECT_EQ(Count(Funnel(), "view 安装中"), 0);
}

}  // namespace
