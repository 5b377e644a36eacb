/*
 * Tests CInstaller in three layers. It builds the package command line from its setters and the
 * global InstallerSettings::InstCmd, and it turns "Key=value" output lines into numbered events
 * and a result code. Driving the fake package program through its pipes, a run yields events even
 * when writes split lines or characters, when the package crashes or cannot start, and when a
 * second start comes during a run. InstCmdSetting and the SetupRun fixture hold the global InstCmd
 * at a known value for each case.
 */
#include "install/setup_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/installer_settings.h"
#include "support/diag_capture.h"
#include "support/fake_package.h"
#include "support/install_event_log.h"
#include "support/test_files.h"
#include "utils/command_line.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/text_convert.h"

namespace {

std::string Narrow(const std::wstring& text) {
  return Utils::WideToNarrow(text, Utils::kUtf8CodePage);
}

// Sets the global InstCmd for one scope and restores the old value in the destructor, so a failing
// case cannot leak its value into later cases or other tests.
class InstCmdSetting {
 public:
  explicit InstCmdSetting(const std::wstring& value) : old_(InstallerSettings::InstCmd) {
    InstallerSettings::InstCmd = value;
  }
  ~InstCmdSetting() { InstallerSettings::InstCmd = old_; }

 private:
  std::wstring old_;
};

struct CommandLineCase {
  const char* name;
  std::wstring folder, language, instCmd;
  bool admin, authorization, desktop, quickLaunch;
  std::wstring expected;
};

TEST(CInstaller, BuildsThePackagesCommandLine) {
  const std::wstring package = L"\"C:\\Work\\setup.exe\"";
  const std::wstring fixed = package + L" /S -console=show -version=1.0.0";
  // Argument order: the package, the fixed switches, the four flags, -inslang only with a
  // language, then InstCmd. -instdir quoted and /D= unquoted come last, and only when a folder is
  // set.
  const CommandLineCase cases[] = {
      {"folder and language", L"C:\\Tools", L"en-US", L"", false, true, true, true,
       fixed + L" -adminact=false -authorizationact=true -dsc=true -ssc=true -inslang=\"en-US\""
               L" -instdir=\"C:\\Tools\" /D=C:\\Tools"},
      {"no folder", L"", L"en-US", L"", false, true, true, true,
       fixed + L" -adminact=false -authorizationact=true -dsc=true -ssc=true -inslang=\"en-US\""},
      {"InstCmd before the folder, folder with a space unquoted last", L"C:\\Program Files\\P", L"",
       L"-channel=7 /X", true, false, false, true,
       fixed + L" -adminact=true -authorizationact=false -dsc=false -ssc=true -channel=7 /X"
               L" -instdir=\"C:\\Program Files\\P\" /D=C:\\Program Files\\P"},
      {"nothing optional", L"", L"", L"", false, false, false, false,
       fixed + L" -adminact=false -authorizationact=false -dsc=false -ssc=false"},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    InstCmdSetting instCmd(c.instCmd);
    // The constructor gets each flag inverted and the setters then set the wanted value, so every
    // case also shows that a setter overrides the constructor.
    CInstaller runner(nullptr, package, L"ignored", !c.quickLaunch, !c.desktop, !c.admin);
    runner.SetFolder(c.folder);
    runner.SetLanguage(c.language);
    runner.SetAdmin(c.admin);
    runner.SetAuthorization(c.authorization);
    runner.SetDesktopShortcut(c.desktop);
    runner.SetQuickLaunch(c.quickLaunch);
    EXPECT_EQ(Narrow(runner.BuildCommandLine()), Narrow(c.expected));
  }
}

TEST(CInstaller, StartsWithAuthorizationOnAndTheConstructorsFlags) {
  InstCmdSetting instCmd(L"");
  // quickLaunch false gives -ssc=false and desktop true gives -dsc=true. -authorizationact is true
  // although the constructor takes no such flag.
  CInstaller runner(nullptr, L"\"p.exe\"", L"D:\\X", /*quickLaunch=*/false, /*desktop=*/true,
                    /*admin=*/true);
  EXPECT_EQ(Narrow(runner.BuildCommandLine()),
            "\"p.exe\" /S -console=show -version=1.0.0 -adminact=true -authorizationact=true"
            " -dsc=true -ssc=false -instdir=\"D:\\X\" /D=D:\\X");
  // Before any Encode line the output code page is 0.
  EXPECT_EQ(runner.OutputCodePage(), 0u);
}

struct ParseCase {
  const char* name;
  std::wstring text;
  std::vector<InstallEvent> events;
  int result;
};

TEST(CInstaller, ParsesTheOutputLines) {
  // 800 characters, longer than the 771 to which message text is cut.
  const std::wstring longValue(800, L'v');
  // Parse returns 1 after State=Success, 1000 after State=Fail or any Error line, and 0 otherwise;
  // the last deciding line wins. Keys must start the line and match case exactly. Values are
  // trimmed for State, but text values keep their carriage return.
  const ParseCase cases[] = {
      {"one block",
       L"Progress=45.5\nInstPath=C:\\Tools\nState=Success",
       {{2002, 45.5, L""}, {3000, 0, L"C:\\Tools"}, {2003, 0, L""}},
       1},
      {"Success with blanks", L"State=  Success \r", {{2003, 0, L""}}, 1},
      {"lower-case success ignored", L"State=success", {}, 0},
      {"Fail", L"State=Fail", {{2004, 0, L"安装包安装失败"}}, 1000},
      {"Error", L"Error=磁盘已满", {{2004, 1000, L"磁盘已满"}}, 1000},
      {"an empty error still fails", L"Error=", {{2004, 1000, L""}}, 1000},
      {"a later line decides, and parsing goes on",
       L"State=Success\nError=late\nProgress=7",
       {{2003, 0, L""}, {2004, 1000, L"late"}, {2002, 7, L""}},
       1000},
      {"text keeps its carriage return", L"InstPath=C:\\A\r", {{3000, 0, L"C:\\A\r"}}, 0},
      {"text cut to 771", L"Message=" + longValue, {{3009, 0, longValue.substr(0, 771)}}, 0},
      {"program keys",
       L"StartExe=s.exe\nUninstExePath=u1\nUninstExe=u2\nUninstEp=u3\nStartUrl=http://x/",
       {{3001, 0, L"s.exe"},
        {3002, 0, L"u1"},
        {3002, 0, L"u2"},
        {3003, 0, L"u3"},
        {3004, 0, L"http://x/"}},
       0},
      {"startup styles",
       L"StartupStyle=NonStartup\nStartupStyle= "
       L"AutoStartup\nStartupStyle=UserStartup\nStartupStyle=Later",
       {{3005, 0, L""}, {3005, 1, L""}, {3005, 2, L""}, {3005, 0, L""}},
       0},
      {"detentions as unsigned",
       L"TopShowDetention=-1\nFinsihCloseDetention=30",
       {{3007, 4294967295.0, L""}, {3008, 30, L""}},
       0},
      {"keys only at the line start; numbers must be numbers",
       L" Progress=5\nprogress=5\nProgress=abc\nTopShowDetention=x\nOther=1",
       {},
       0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    InstallEventLog log;
    // A fresh runner and log per case, so neither the result nor the code page carries over from
    // an earlier case.
    CInstaller runner(log.Callback(), L"\"p.exe\"", L"", false, false, false);
    EXPECT_EQ(runner.Parse(c.text), c.result);
    EXPECT_EQ(log.Events(), c.events);
  }
}

TEST(CInstaller, ReadsVersionAndCodePageAndTracesTheProgramPath) {
  InstallEventLog log;
  CInstaller runner(log.Callback(), L"\"p.exe\"", L"", false, false, false);
  DiagCapture diag;
  // ExePath yields event 3001, the same code as StartExe, and also writes a diagnostic line
  // attributed to CInstaller::Parse.
  runner.Parse(L"InstallVersion=2.5.13\nExePath=C:\\P\\PX.exe");
  EXPECT_EQ(runner.InstalledVersion().major, 2);
  EXPECT_EQ(runner.InstalledVersion().minor, 5);
  EXPECT_EQ(runner.InstalledVersion().patch, 13);
  EXPECT_EQ(log.Events(), (std::vector<InstallEvent>{{3001, 0, L"C:\\P\\PX.exe"}}));
  bool traced = false;
  for (const std::wstring& line : diag.Lines()) {
    const auto parts = ParseDiagLine(line);
    if (parts && parts->message == L"ExePath: C:\\P\\PX.exe") {
      EXPECT_EQ(parts->function, L"CInstaller::Parse");
      traced = true;
    }
  }
  EXPECT_TRUE(traced);

  runner.Parse(L"InstallVersion=3.x");  // incomplete: the earlier version stays
  EXPECT_EQ(runner.InstalledVersion().major, 2);

  // Only "UTF8" or "65001", with blanks or a trailing '\r' ignored, select 65001. Any other name
  // or number, GBK and 59999 included, gives 0.
  const std::pair<std::wstring, unsigned> encodings[] = {
      {L"Encode=UTF8", 65001}, {L"Encode=ACP", 0},   {L"Encode= 65001 ", 65001},
      {L"Encode=GBK", 0},      {L"Encode=59999", 0}, {L"Encode=UTF8\r", 65001}};
  for (const auto& [line, codePage] : encodings) {
    // Resets to UTF-8 first, so a 0 afterwards can only come from the line under test.
    runner.Parse(L"Encode=UTF8");
    runner.Parse(line);
    EXPECT_EQ(runner.OutputCodePage(), codePage) << Narrow(line);
  }
}

// The real package program, followed through its pipes.
class SetupRun : public ::testing::Test {
 protected:
  // Runs the fake package with the given script in its SETUP role and returns every event. It also
  // keeps the command line the runner built, for comparison with what the package recorded.
  std::vector<InstallEvent> Run(const std::vector<std::string>& script, const std::wstring& folder,
                                std::wstring packageCommand = Quoted(FakePackagePath())) {
    // Emplacing replaces the previous role, so each Run sees only its own script and its own
    // recorded command lines.
    role_.emplace(L"SETUP", script);
    InstallEventLog log;
    {
      CInstaller runner(log.Callback(), packageCommand, folder, true, true, false);
      runner.SetLanguage(L"zh-CN");
      runner.StartSetup();
      commandLine_ = runner.CommandLine();
      EXPECT_TRUE(log.WaitFor({2003, 2004})) << "no final event";
    }  // waits for the worker, so every event is in
    return log.Events();
  }

  // InstCmd is held empty for the whole fixture, so the built command line does not depend on
  // other tests.
  InstCmdSetting instCmd_{L""};
  std::optional<FakeRole> role_;
  std::wstring commandLine_;
};

struct ScriptCase {
  const char* name;
  std::vector<std::string> script;
  std::vector<InstallEvent> tail;  // after 2001 and 2002 (0)
};

TEST_F(SetupRun, TurnsThePackagesOutputIntoEvents) {
  // Without a State or Error line, a run ends in 2003 with value 1.0 whatever the exit code. A
  // crash instead ends in 2004 with kSetupCrashedValue, even after a Progress line. Once a final
  // state has been seen, later lines add no events, yet the 512 KiB written after it do not stall
  // the run.
  const ScriptCase cases[] = {
      {"writes nothing, exits 1", {"exit 1"}, {{2003, 1.0, L""}}},
      {"exits -1", {"exit -1"}, {{2003, 1.0, L""}}},
      // A crash is no success, final state or not.
      {"crashes", {"out Progress=10\\n", "crash"}, {{2002, 10, L""}, {2004, kSetupCrashedValue, L""}}},
      {"a State line split across two writes",
       {"out Progress=5\\nSta", "sleep 300", "out te=Fail\\n", "sleep 100"},
       {{2002, 5, L""}, {2004, 0, L"安装包安装失败"}}},
      {"a Chinese error split inside a character",
       {"out Encode=UTF8\\nError=\\xE7\\xA3\\x81\\xE7", "sleep 300",
        "out \\x9B\\x98\\xE5\\xB7\\xB2\\xE6\\xBB\\xA1\\n"},
       {{2004, 1000, L"磁盘已满"}}},
      {"Encode applies from the next line on",
       {"out Encode=UTF8\\nInstPath=C:\\\\\\xE5\\xB7\\xA5\\xE5\\x85\\xB7\\nState=Success\\n"},
       {{3000, 0, L"C:\\工具"}, {2003, 0, L""}}},
      {"a last line without a line end",
       {"out Progress=12\\nState=Success"},
       {{2002, 12, L""}, {2003, 0, L""}}},
      {"reads its input to the end first",
       {"wait-input", "out State=Success\\n"},
       {{2003, 0, L""}}},
      {"1 MiB on standard error", {"err 1048576", "out State=Success\\n"}, {{2003, 0, L""}}},
      {"much output after the final state",
       {"out State=Success\\n", "fill 524288", "out Error=late\\n"},
       {{2003, 0, L""}}},
  };
  TempFolder target;
  // One target folder serves every case; each run installs into the same "app" subfolder.
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every run begins with 2001 and then 2002 with value 0, before any output is read.
    std::vector<InstallEvent> expected{{2001, 0, L""}, {2002, 0, L""}};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Run(c.script, target.File(L"app")), expected);
  }
}

TEST_F(SetupRun, ASecondStartWaitsForTheFirstRunAndRunsAgain) {
  role_.emplace(L"SETUP", std::vector<std::string>{"sleep 300", "out State=Success\\n"});
  TempFolder target;
  InstallEventLog log;
  {
    CInstaller runner(log.Callback(), Quoted(FakePackagePath()), target.File(L"app"), true, true,
                      false);
    // The second start comes while the first package sleeps its 300 ms.
    runner.StartSetup();
    runner.StartSetup();  // while the first package still runs
    // WaitFor may return at the first run's final event. Destroying the runner at the end of the
    // scope waits for the second run, so all six events are in when they are compared.
    EXPECT_TRUE(log.WaitFor({2003, 2004}));
  }
  const std::vector<InstallEvent> once{{2001, 0, L""}, {2002, 0, L""}, {2003, 0, L""}};
  std::vector<InstallEvent> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(log.Events(), twice);
  EXPECT_EQ(role_->RecordedCommandLines().size(), 2u);
}

TEST_F(SetupRun, ReportsWhatCannotBeStarted) {
  TempFolder target;
  // A missing program is reported after 2002 with value 2.0. An empty or empty-quoted command
  // fails before 2002 with value 1.0. The overlong folder also gets 2.0.
  EXPECT_EQ(Run({}, target.File(L"app"), Quoted(target.File(L"missing-setup.exe"))),
            (std::vector<InstallEvent>{{2001, 0, L""}, {2002, 0, L""}, {2004, 2.0, L""}}));
  EXPECT_EQ(Run({}, target.File(L"app"), L""),
            (std::vector<InstallEvent>{{2001, 0, L""}, {2004, 1.0, L""}}));
  EXPECT_EQ(Run({}, target.File(L"app"), L"\"\""),
            (std::vector<InstallEvent>{{2001, 0, L""}, {2004, 1.0, L""}}));
  // A line longer than the process runner takes is refused, not cut.
  EXPECT_EQ(Run({}, target.File(std::wstring(1000, L'f'))),
            (std::vector<InstallEvent>{{2001, 0, L""}, {2002, 0, L""}, {2004, 2.0, L""}}));
  // role_ belongs to the last Run, the overlong folder; that package never started, so it recorded
  // nothing.
  EXPECT_TRUE(role_->RecordedCommandLines().empty());
}

TEST_F(SetupRun, InstallsIntoTheFolderAndReportsTheProduct) {
  TempFolder target;
  const std::wstring folder = target.File(L"Pellux 视频工具箱");
  // An empty script lets the fake package do its default install into the folder.
  const std::vector<InstallEvent> events = Run({}, folder);
  const wchar_t separator = Utils::kPathSeparator;
  const std::wstring product = folder + separator + L"PXVideoTools.exe";
  const std::wstring uninstaller = folder + separator + L"uninst.ep";

  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], (InstallEvent{2001, 0, L""}));
  EXPECT_EQ(events[1], (InstallEvent{2002, 0, L""}));
  EXPECT_EQ(events.back(), (InstallEvent{2003, 0, L""}));
  std::vector<InstallEvent> facts;
  double lastProgress = 0;
  // Codes from 3000 up are the facts about the installed product; 2002 values must never go down
  // and must end at 100.
  for (const InstallEvent& event : events) {
    if (event.code >= 3000) facts.push_back(event);
    if (event.code == 2002) {
      EXPECT_GE(event.value, lastProgress);
      lastProgress = event.value;
    }
  }
  EXPECT_EQ(lastProgress, 100);
  EXPECT_EQ(facts,
            (std::vector<InstallEvent>{
                {3000, 0, folder}, {3001, 0, product}, {3003, 0, uninstaller}, {3005, 2, L""}}));
  EXPECT_TRUE(Utils::FileExists(product));
  EXPECT_TRUE(Utils::FileExists(uninstaller));
  // The package wrote the language that Run passed through SetLanguage into its config file.
  const auto config = Utils::ReadFileBytes(folder + separator + L"config.ini");
  ASSERT_TRUE(config);
  EXPECT_NE(config->find("Language=zh-CN"), std::string::npos);

  // The package saw the line the runner built, argument for argument.
  const std::vector<std::wstring> recorded = role_->RecordedCommandLines();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(Utils::SplitCommandLine(recorded[0]), Utils::SplitCommandLine(commandLine_));
}

}  // namespace
