// The real KelvraInstaller.exe, started by the test and driven as a user
// drives it: clicks posted to its real windows at the places the skin's
// layouts give its controls, a folder typed into its system edit field, its
// dialogs found by their window class. Behind it are the package server in
// this process (serving the fake setup package) and the collection server,
// which gets the installer's funnel when it exits. Each test checks what the
// user sees (windows and dialogs; screenshots of each are kept under
// screenshots\e2e beside the test program), what the servers got, and what
// the run leaves: the registry record, the folder's files, the exit code.
#include "workflow/installer_e2e_win32.h"

namespace {

using namespace e2e;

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

  const std::wstring chosen = scratch_.File(L"chosen");
  ChooseFolder(main, chosen);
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

  AnswerNetworkQuestionLater(L"digest-mismatch-question");
  // Nothing was recorded before, so "稍后再试" keeps the window, on the
  // first page: its "自定义安装" opens the custom page.
  EXPECT_TRUE(TestSupport::WaitForColour(main, MainWnd::kLogo, MainWnd::kLogoBlue));
  Shot(main, L"digest-mismatch-0-start");
  ClickAt(main, MainWnd::kCustom);
  EXPECT_TRUE(TestSupport::WaitForColour(main, MainWnd::kFolderButton, MainWnd::kFolderButtonBlue));
  CloseAsking(main);
  EXPECT_EQ(ExitCode(), 0);

  EXPECT_TRUE(setup.RecordedCommandLines().empty());
  ExpectNothingInstalled(defaultFolder_);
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

// The earlier version's uninstaller fails: the user is told (the running
// message, as for a product that would not go), nothing is downloaded or
// installed, the earlier installation and its record stay, the installer ends.
TEST_F(InstallerEndToEndEarlier, AFailingUninstallerEndsTheUpdateBeforeAnyDownload) {
  fixtures::PackageServer packages(FakePackageBytes());
  FakeRole uninstaller(L"UNINSTALLER", {"out Encode=UTF8\\n", "out Error=无法卸载\\n", "exit 1"});
  FakeRole setup(L"SETUP", {});
  Start(Wide(packages.PackageUrl()));
  const WindowHandle question = Window(L"InstalledPathTipWnd");
  ASSERT_NE(question, 0u);
  EXPECT_TRUE(TestSupport::WaitForColour(question, {kUpdateInstall.x - 52, kUpdateInstall.y}, kDialogBlue));
  ClickAt(question, kUpdateInstall);
  ASSERT_TRUE(Gone(question));

  CloseRunningMessage(L"uninstall-failed-message");
  EXPECT_EQ(ExitCode(), 0);

  EXPECT_EQ(uninstaller.RecordedCommandLines().size(), 1u);
  EXPECT_TRUE(packages.Requests().empty());
  EXPECT_TRUE(setup.RecordedCommandLines().empty());
  EXPECT_EQ(Record().InstallPath, folder_);
  EXPECT_TRUE(Utils::FileExists(folder_ + L"\\PXVideoTools.exe"));
  EXPECT_FALSE(Utils::FileExists(Package(folder_)));
  EXPECT_EQ(Count(Funnel(), "task 安装成功"), 0);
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
  CloseRunningMessage(L"product-running-message");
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
