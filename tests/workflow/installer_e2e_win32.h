// What the end-to-end tests of the real KelvraInstaller.exe share: where a
// user clicks, the dialogs as they should look, and the fixture that copies
// the installer with its own settings, starts it against the package server
// and the collection server, and reads what the run left.
#pragma once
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

namespace e2e {


using SkinUI::Point;
using SkinUI::WindowHandle;
using TestSupport::ClickAt;
using TestSupport::StartedProgram;
using TestSupport::WaitUntil;
using TestSupport::WaitUntilPainted;

inline std::wstring Wide(const std::string& text) { return Utils::NarrowToWide(text, Utils::kUtf8CodePage); }
inline std::string Narrow(const std::wstring& text) { return Utils::WideToNarrow(text, Utils::kUtf8CodePage); }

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
inline SkinUI::Surface ExpectedDialog(const std::wstring& file, const std::wstring& text, const std::wstring& caption) {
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
inline size_t Differences(const SkinUI::Surface& shown, const SkinUI::Surface& expected) {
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
  void Start(const std::wstring& url, std::vector<std::wstring> more = {}) {
    std::vector<std::wstring> arguments{L"-downloadurl=" + url, L"-ischecknet=false"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    program_.emplace(installer_, arguments);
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

  // On the custom page, the folder typed into the system edit field as a
  // user types it; ready for "customeInstallBtn".
  void ChooseFolder(WindowHandle main, const std::wstring& chosen) {
    ClickAt(main, MainWnd::kCustom);
    ASSERT_TRUE(TestSupport::WaitForColour(main, MainWnd::kFolderButton, MainWnd::kFolderButtonBlue));
    ClickAt(main, MainWnd::kFolderEdit);
    WindowHandle edit = 0;
    ASSERT_TRUE(WaitUntil([&] {
      edit = TestSupport::FindChild(main, L"Edit");
      return edit && IsWindowVisible(reinterpret_cast<HWND>(edit));
    }));
    EXPECT_EQ(TestSupport::TypeInto(edit, chosen), chosen);
    ASSERT_TRUE(WaitUntilPainted(main));
  }

  // The network question of a failed download, answered "稍后再试"; the
  // screenshot under that name.
  void AnswerNetworkQuestionLater(const std::wstring& shot) {
    const WindowHandle question = Window(L"NetworkTipWnd");
    ASSERT_NE(question, 0u);
    ExpectShows(question, L"NetworkTipWnd.xml", L"当前网络环境较差，请在网络通畅时进行重试", L"");
    Shot(question, shot);
    ClickAt(question, kNetworkLater);
    ASSERT_TRUE(Gone(question));
  }

  // What no failed run may leave: no record, and in the folder it was to
  // install into no settings file, no product, no package or part file.
  void ExpectNothingInstalled(const std::wstring& folder) {
    EXPECT_TRUE(Record().InstallPath.empty());
    EXPECT_FALSE(Utils::FileExists(folder + L"\\set.ini"));
    EXPECT_FALSE(Utils::FileExists(folder + L"\\PXVideoTools.exe"));
    for (const wchar_t* leftover : {L"", L".part", L"_0", L"_1"})
      EXPECT_FALSE(Utils::FileExists(Package(folder) + leftover)) << Narrow(leftover);
  }

  // The running message (MessageBox1Wnd) on the screen, closed once seen.
  void CloseRunningMessage(const std::wstring& shot) {
    const WindowHandle message = Window(L"MessageBox1Wnd");
    ASSERT_NE(message, 0u);
    ExpectShows(message, L"MessageBox1Wnd.xml", L"安装程序检测到Pellux视频工具箱\r\n正在运行，请退出程序后再安装",
                L"温馨提示");
    Shot(message, shot);
    ClickAt(message, kMessage1Close);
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
    for (const std::string& reason : TaskReasons("下载失败原因"))
      if (reason.rfind("1.code=", 0) == 0) {
        EXPECT_TRUE(std::regex_match(reason, whole)) << reason;
        reports.push_back(reason);
      }
    return reports;
  }
  // The reasons of the task events of that name, in the order they came.
  std::vector<std::string> TaskReasons(const std::string& name) const {
    std::vector<std::string> reasons;
    for (const Json::Value& record : collect_.Records())
      if (record["properties"]["qz_task_name"].asString() == name)
        reasons.push_back(record["properties"]["qz_reason"].asString());
    return reasons;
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

}  // namespace e2e
