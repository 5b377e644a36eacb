// The guard's lock file in a shared temporary folder, where another user
// could create its folder or the file first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/single_instance_guard.h"
#include "support/scoped_env.h"
#include "support/test_files.h"
#include "utils/private_folder.h"

namespace {

class SingleInstanceGuardPosix : public testing::Test {
 protected:
  TempFolder temp_;
  ScopedEnv tmpdir_{L"TMPDIR", temp_.Path().wstring()};
  ScopedEnv runtime_{L"XDG_RUNTIME_DIR", std::nullopt};
};

TEST_F(SingleInstanceGuardPosix, LockIsAFileOfOursInThePrivateFolder) {
  SingleInstanceGuard guard(L"GuardTest");
  ASSERT_TRUE(guard.Take());
  const std::filesystem::path lock = std::filesystem::path(Utils::UserPrivateFolder()) / "GuardTest.lock";
  struct stat info {};
  ASSERT_EQ(lstat(lock.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_uid, geteuid());
  EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST_F(SingleInstanceGuardPosix, NotTakenThroughALinkOrInAFolderOpenToOthers) {
  // A link where the lock file goes is not followed: nothing is made at its target.
  const std::filesystem::path folder(Utils::UserPrivateFolder());
  ASSERT_FALSE(folder.empty());
  const std::filesystem::path target = temp_.Path() / "target";
  std::filesystem::create_symlink(target, folder / "GuardTest.lock");
  SingleInstanceGuard linked(L"GuardTest");
  EXPECT_FALSE(linked.Take());
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));

  // The private folder opened to others (as if another user had made it first).
  SingleInstanceGuard other(L"OtherGuardTest");
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  EXPECT_FALSE(other.Take());
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  EXPECT_TRUE(other.Take());
}

}  // namespace
