/*
 * Tests UnInstaller's mapping of output lines to events in the 5000 range and the command line it
 * builds. Runs of the fake uninstaller, copied into a folder whose name holds a space, are checked
 * for their events and their recorded command line. StartEarlierUninstall is then tested after a
 * real install by the fake package: it copies the uninstaller into a private work folder, waits
 * under InsNew while the product runs, and ends its wait when its handle is released.
 * FindProcessByName matches names exactly. The UninstallStep fixture points the temporary-folder
 * variables into its scratch folder, so the work folder lands there.
 */
#include "install/uninstaller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/installer_settings.h"
#include "install/find_process.h"
#include "install/setup_runner.h"
#include "install/uninstall_step.h"
#include "support/fake_package.h"
#include "support/install_event_log.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/test_files.h"
#include "utils/child_process.h"
#include "utils/command_line.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/private_folder.h"
#include "utils/session_info.h"
#include "utils/text_convert.h"

namespace {

using Utils::kPathSeparator;

std::string Narrow(const std::wstring& text) {
  return Utils::WideToNarrow(text, Utils::kUtf8CodePage);
}

struct ParseCase {
  const char* line;
  std::vector<InstallEvent> events;
  // True when ParseOutput reported the line as deciding the outcome: success, failure or an error.
  bool reported;
};

TEST(UnInstaller, ParsesTheOutputLines) {
  // Progress gives 5002, Success gives 5003, and Fail or Error give 5005 with text. Lower-case
  // values, a key not at the line start and an empty number give nothing.
  const ParseCase cases[] = {
      {"Progress=50", {{5002, 50, L""}}, false},
      {"State=Success", {{5003, 0, L""}}, true},
      {"State= Fail \r", {{5005, 0, L"安装包卸载失败"}}, true},
      {"Error=文件被占用", {{5005, 0, L"文件被占用"}}, true},
      {"State=success", {}, false},
      {" Error=x", {}, false},
      {"Progress=", {}, false},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.line);
    InstallEventLog log;
    UnInstaller uninstaller(log.Callback(), L"u.exe", L"C:\\Old");
    EXPECT_EQ(uninstaller.ParseOutput(Utils::NarrowToWide(c.line, Utils::kUtf8CodePage)),
              c.reported);
    EXPECT_EQ(log.Events(), c.events);
  }

  // A null callback is accepted. "UTF8" with blanks selects 65001, and any other value, 936
  // included, falls back to 0.
  UnInstaller uninstaller(nullptr, L"u.exe", L"C:\\Old");
  uninstaller.ParseOutput(L"Encode= UTF8 ");
  EXPECT_EQ(uninstaller.OutputCodePage(), 65001u);
  uninstaller.ParseOutput(L"Encode=936");
  EXPECT_EQ(uninstaller.OutputCodePage(), 0u);
}

TEST(UnInstaller, QuotesTheProgramAndPutsTheFolderLastUnquoted) {
  UnInstaller uninstaller(nullptr, L"C:\\Users\\John Smith\\Temp\\PX_un_asa.exe",
                          L"C:\\Program Files\\PX");
  std::wstring user;
  // Both admin flags follow the machine running the test: -adminact from the console user and
  // -authorizationact from this process.
  const bool consoleAdmin = Utils::GetConsoleUserName(user) && Utils::IsUserAdmin(user);
  const std::wstring expected =
      std::wstring(L"\"C:\\Users\\John Smith\\Temp\\PX_un_asa.exe\" /S -adminact=") +
      (consoleAdmin ? L"true" : L"false") + L" -authorizationact=" +
      (Utils::IsProcessAdmin() ? L"true" : L"false") + L" -console=show _?=C:\\Program Files\\PX";
  // The program is quoted because of its space; the folder comes last after "_?=", unquoted
  // although it holds a space.
  EXPECT_EQ(Narrow(uninstaller.BuildCommandLine()), Narrow(expected));
  // Too long for the process runner: nothing rather than a cut folder.
  UnInstaller tooLong(nullptr, L"u.exe", std::wstring(1000, L'f'));
  EXPECT_TRUE(tooLong.BuildCommandLine().empty());
}

// The fake uninstaller, copied where the uninstall step puts it.
class UninstallRun : public ::testing::Test {
 protected:
  // With copy false the uninstaller file is never created, which tests the missing-copy path.
  std::vector<InstallEvent> Run(const std::vector<std::string>& script, bool copy = true) {
    FakeRole role(L"UNINSTALLER", script);
    // A user folder with a space, as "C:\Users\John Smith\AppData\Local\Temp"; a
    // new one per run, as Windows may hold a program's file a moment after it ended.
    const std::wstring folder = scratch_.File(L"John Smith " + std::to_wstring(runs_++));
    EXPECT_TRUE(Utils::CreateOneFolder(folder));
    copyPath_ = folder + kPathSeparator + L"PXVideoTools_un_asa.exe";
    if (copy) CopyFakePackage(copyPath_);
    InstallEventLog log;
    {
      UnInstaller uninstaller(log.Callback(), copyPath_, oldFolder_);
      uninstaller.Start();
      EXPECT_TRUE(log.WaitFor({5003, 5004, 5005})) << "no final event";
    }
    // Read after the uninstaller's scope has ended, so its run is complete and every command line
    // is recorded.
    recorded_ = role.RecordedCommandLines();
    return log.Events();
  }

  TempFolder scratch_;
  int runs_ = 0;
  std::wstring copyPath_;
  // Initialised from scratch_, which works only because scratch_ is declared earlier and so
  // constructed first.
  std::wstring oldFolder_ = scratch_.File(L"Old PX");
  std::vector<std::wstring> recorded_;
};

// Without a state line, an exit, a crash or exit code 3 all end in 5003 with value 1.0. After
// State=Success a later Progress line is still reported. A Fail split across writes is put
// together even with no final line end.
TEST_F(UninstallRun, TurnsTheUninstallersOutputIntoEvents) {
  const struct {
    const char* name;
    std::vector<std::string> script;
    std::vector<InstallEvent> tail;  // after 5002 (0)
  } cases[] = {
      {"progress, then exit", {"out Progress=50\\n"}, {{5002, 50, L""}, {5003, 1.0, L""}}},
      {"one success state",
       {"out State=Success\\n", "sleep 100", "out Progress=100\\n"},
       {{5003, 0, L""}, {5002, 100, L""}}},
      {"UTF-8 after Encode, split inside a character",
       {"out Encode=UTF8\\nError=\\xE6\\x96", "sleep 300",
        "out \\x87\\xE4\\xBB\\xB6\\xE8\\xA2\\xAB\\xE5\\x8D\\xA0\\xE7\\x94\\xA8\\n"},
       {{5005, 0, L"文件被占用"}}},
      {"a Fail state split across writes",
       {"out Sta", "sleep 300", "out te=Fail"},
       {{5005, 0, L"安装包卸载失败"}}},
      {"a crash without a state", {"crash"}, {{5003, 1.0, L""}}},
      {"chatty on standard error", {"err 1048576", "exit 3"}, {{5003, 1.0, L""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<InstallEvent> expected{{5002, 0, L""}};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Run(c.script), expected);
  }
}

TEST_F(UninstallRun, AMissingCopyIsReportedAndAFolderWithASpaceStaysOneArgument) {
  // A missing copy is reported as 5004 with value 1.0 and text, and no program is launched.
  EXPECT_EQ(Run({}, /*copy=*/false),
            (std::vector<InstallEvent>{{5004, 1.0, L"可执行卸载文件不存在"}}));
  EXPECT_TRUE(recorded_.empty());

  Run({"exit 0"});
  ASSERT_EQ(recorded_.size(), 1u);
  const std::vector<std::wstring> arguments = Utils::SplitCommandLine(recorded_[0]);
  ASSERT_GE(arguments.size(), 2u);
  EXPECT_EQ(Narrow(arguments[0]), Narrow(copyPath_));  // the space did not split the program
  EXPECT_EQ(Narrow(arguments[1]), "/S");
  const std::wstring line = recorded_[0];
  // The folder must arrive unquoted at the very end of the line, space included.
  const std::wstring tail = L" -console=show _?=" + oldFolder_;
  ASSERT_GE(line.size(), tail.size());
  EXPECT_EQ(Narrow(line.substr(line.size() - tail.size())), Narrow(tail));
}

// The whole round: a real install by the fake package, then the uninstall
// step on what it recorded, from a private temporary folder.
class UninstallStep : public ::testing::Test {
 protected:
  // A real install by the fake package into installFolder_ must succeed first, giving each test a
  // product and an uninstaller to remove.
  void SetUp() override {
    ASSERT_TRUE(Utils::CreateOneFolder(scratch_.File(L"temp")));
    FakeRole setup(L"SETUP", {});
    InstallEventLog log;
    CInstaller installer(log.Callback(), Quoted(FakePackagePath()), installFolder_, false, false,
                         false);
    installer.StartSetup();
    ASSERT_TRUE(log.WaitFor({2003, 2004}));
    ASSERT_EQ(log.Events().back(), (InstallEvent{2003, 0, L""}));
  }

  TempFolder scratch_;
  // These depend on scratch_ being constructed first. TMP gets a trailing separator while TMPDIR
  // does not.
  ScopedEnv tmpdir_{L"TMPDIR", scratch_.File(L"temp")};
  ScopedEnv tmp_{L"TMP", scratch_.File(L"temp") + kPathSeparator};
  ScopedEnv runtime_{L"XDG_RUNTIME_DIR", std::nullopt};  // POSIX: the private folder under TMPDIR
  std::wstring installFolder_ = scratch_.File(L"Pellux 视频");
  std::wstring product_ = installFolder_ + kPathSeparator + L"PXVideoTools.exe";
  std::wstring uninstaller_ = installFolder_ + kPathSeparator + L"uninst.ep";
};

TEST_F(UninstallStep, CopiesTheUninstallerIntoTheWorkFolderAndRunsIt) {
  ASSERT_TRUE(Utils::FileExists(product_));
  FakeRole role(L"UNINSTALLER", {});
  InstallEventLog log;
  // Holding the returned handle keeps the step alive; resetting it after the final event waits for
  // the step to finish.
  auto running = StartEarlierUninstall(uninstaller_, log.Callback());
  ASSERT_TRUE(running);
  ASSERT_TRUE(log.WaitFor({5003, 5004, 5005}));
  running.reset();

  EXPECT_EQ(log.Events(), (std::vector<InstallEvent>{
                              {5002, 0, L""}, {5002, 50, L""}, {5002, 100, L""}, {5003, 0, L""}}));
  EXPECT_FALSE(Utils::FileExists(product_));
  EXPECT_FALSE(Utils::FileExists(uninstaller_));
  const std::wstring copy = UninstallerCopyPath();
  const std::wstring workFolder =
      Utils::UserPrivateFolder() + L"~KelvraTemp.92482B06FB471E17" + kPathSeparator;
  // The work folder must start with the redirected temporary folder, which shows the environment
  // change took effect.
  EXPECT_EQ(workFolder.rfind(scratch_.File(L"temp"), 0), 0u) << Narrow(workFolder);
  EXPECT_EQ(Narrow(copy), Narrow(workFolder + kPathSeparator + L"PXVideoTools_un_asa.exe"));
  EXPECT_TRUE(Utils::FileExists(copy));  // left in the work folder
  const auto recorded = role.RecordedCommandLines();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(Narrow(Utils::SplitCommandLine(recorded[0])[0]), Narrow(copy));
}

TEST_F(UninstallStep, NothingToDoWithoutAnUninstallerFile) {
  InstallEventLog log;
  // Both an empty path and a missing file give a false handle and no events.
  EXPECT_FALSE(StartEarlierUninstall(L"", log.Callback()));
  EXPECT_FALSE(StartEarlierUninstall(installFolder_ + kPathSeparator + L"gone.ep", log.Callback()));
  EXPECT_TRUE(log.Events().empty());
}

class InsNewSetting {
 public:
  // Sets InsNew for one scope and restores the earlier value on destruction.
  InsNewSetting() : old_(InstallerSettings::InsNew) { InstallerSettings::InsNew = true; }
  ~InsNewSetting() { InstallerSettings::InsNew = old_; }

 private:
  bool old_;
};

// The installed product, kept running until its input is closed.
class RunningProduct {
 public:
  // The product process runs with the PRODUCT role's "wait-input" script, so it stays alive until
  // End closes its input; End then waits for it to exit.
  explicit RunningProduct(const std::wstring& path) : role_(L"PRODUCT", {"wait-input"}) {
    product_.Start(Utils::QuoteArgument(path));
  }
  ~RunningProduct() { End(); }
  void End() {
    product_.CloseInput();
    product_.Wait();
  }

 private:
  FakeRole role_;
  Utils::ChildProcess product_;
};

// Polls every 100 ms, up to 600 times; returns false if the condition never held.
bool WaitUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 600; ++i) {  // 60 s, only against a hang
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST_F(UninstallStep, WithInsNewTheUninstallerWaitsForTheProductOffTheCallersThread) {
  InsNewSetting insNew;
  FakeRole role(L"UNINSTALLER", {});
  RunningProduct product(product_);
  // The product must be visible by name before the step starts, or its wait would have nothing to
  // wait for.
  ASSERT_TRUE(WaitUntil([] { return FindProcessByName(L"PXVideoTools.exe") != 0; }));

  InstallEventLog log;
  auto running = StartEarlierUninstall(uninstaller_, log.Callback());  // returns at once
  ASSERT_TRUE(running);
  // Half a second with the product still running: no event and no launched uninstaller show the
  // step is waiting on another thread.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(log.Events().empty()) << "started under a running product";
  EXPECT_TRUE(role.RecordedCommandLines().empty());

  // Ending the product lets the waiting step go on and run the uninstaller once.
  product.End();
  ASSERT_TRUE(log.WaitFor({5003, 5004, 5005}));
  running.reset();
  EXPECT_EQ(log.Events().front(), (InstallEvent{5002, 0, L""}));
  EXPECT_EQ(log.Events().back(), (InstallEvent{5003, 0, L""}));
  EXPECT_EQ(role.RecordedCommandLines().size(), 1u);
}

TEST_F(UninstallStep, ClosingTheInstallerEndsTheWaitWithoutStartingAnything) {
  InsNewSetting insNew;
  FakeRole role(L"UNINSTALLER", {});
  RunningProduct product(product_);
  ASSERT_TRUE(WaitUntil([] { return FindProcessByName(L"PXVideoTools.exe") != 0; }));
  InstallEventLog log;
  auto running = StartEarlierUninstall(uninstaller_, log.Callback());
  ASSERT_TRUE(running);
  running.reset();  // the installer closes: returns although the product runs on
  EXPECT_TRUE(log.Events().empty());
  EXPECT_TRUE(role.RecordedCommandLines().empty());
}

TEST(FindProcessByName, FindsARunningProgramByItsExactName) {
  TempFolder scratch;
  const std::wstring probe = scratch.File(L"KelvraProbe.exe");
  // A copy of the child fixture under a new name gives a process name no other program uses.
  ASSERT_TRUE(Utils::CopyFileReplacing(BesideTestProgram(L"ChildFixture"), probe));
  EXPECT_EQ(FindProcessByName(L"KelvraProbe.exe"), 0u);
  {
    Utils::ChildProcess child;
    // --echo-stdin keeps the child running until the test closes its input below.
    child.Start(Utils::QuoteArgument(probe) + L" --echo-stdin");
    EXPECT_TRUE(WaitUntil([] { return FindProcessByName(L"KelvraProbe.exe") != 0; }));
    EXPECT_EQ(FindProcessByName(L"KelvraProbe.exe"), child.ProcessId());
    // Matching is exact: a different case or a missing extension finds nothing.
    EXPECT_EQ(FindProcessByName(L"kelvraprobe.exe"), 0u);
    EXPECT_EQ(FindProcessByName(L"KELVRAPROBE.EXE"), 0u);
    EXPECT_EQ(FindProcessByName(L"KelvraProbe"), 0u);
    child.CloseInput();
    child.Wait();
  }
  // Polled because the ended process may stay visible by name for a moment.
  EXPECT_TRUE(WaitUntil([] { return FindProcessByName(L"KelvraProbe.exe") == 0; }));
}

}  // namespace
