// A package that writes in a double-byte code page: Windows decodes it, and a
// character split between two writes is put together first.
#include <gtest/gtest.h>

#include "app/installer_settings.h"
#include "install/setup_runner.h"
#include "support/fake_package.h"
#include "support/install_event_log.h"
#include "support/test_files.h"

namespace {

TEST(SetupRunWin32, ADoubleByteErrorTextSplitInsideACharacter) {
  const std::wstring instCmd = InstallerSettings::InstCmd;
  InstallerSettings::InstCmd.clear();
  // "磁盘已满" in code page 936, cut after the first byte of its second character.
  FakeRole role(L"SETUP", {"out Encode=936\\nError=\\xB4\\xC5\\xC5", "sleep 300",
                           "out \\xCC\\xD2\\xD1\\xC2\\xFA\\n"});
  TempFolder target;
  InstallEventLog log;
  {
    CInstaller runner(log.Callback(), Quoted(FakePackagePath()), target.File(L"app"), true, true,
                      false);
    runner.StartSetup();
    EXPECT_TRUE(log.WaitFor({2003, 2004}));
  }
  InstallerSettings::InstCmd = instCmd;
  EXPECT_EQ(log.Events(),
            (std::vector<InstallEvent>{{2001, 0, L""}, {2002, 0, L""}, {2004, 1000, L"磁盘已满"}}));
}

}  // namespace
