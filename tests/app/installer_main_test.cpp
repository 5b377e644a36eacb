#include "app/installer_main.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/single_instance_guard.h"
#include "support/program_runner.h"
#include "support/scoped_env.h"
#include "support/test_files.h"

namespace {

TEST(InstallerMain, SecondCopyExitsWithMinusOne) {
  // Natively the guard is a lock file in the runtime folder: one of this
  // test's own (the child inherits it), so test runs side by side on the
  // machine never meet. Windows keeps its named mutex per Wine prefix.
  TempFolder runtime;
  std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);  // private, as runtime folders are
  const ScopedEnv runtimeFolder(L"XDG_RUNTIME_DIR", runtime.Path().wstring());
  // This test holds the installer's own guard, as a running first copy does.
  SingleInstanceGuard firstCopy(kInstallerMutexName);
  ASSERT_TRUE(firstCopy.Take());
  SingleInstanceGuard sameProcess(kInstallerMutexName);
  EXPECT_FALSE(sameProcess.Take());
  EXPECT_EQ(RunProgram(BesideTestProgram(L"KelvraInstaller"), {}, 30000), -1);
  firstCopy.Release();
  SingleInstanceGuard afterRelease(kInstallerMutexName);
  EXPECT_TRUE(afterRelease.Take());
}

}  // namespace
