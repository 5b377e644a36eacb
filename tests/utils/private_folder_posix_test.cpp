// The user's private folder in a shared temporary folder, where anyone may
// create its name first: what another user could plant there is refused.
#include "utils/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/scoped_env.h"
#include "support/test_files.h"
#include "utils/text_convert.h"
#include "utils/work_folder.h"

namespace {

std::wstring Wide(const std::string& text) { return Utils::NarrowToWide(text, Utils::kUtf8CodePage); }

// With exactly `mode`, whatever the umask.
void MakeFolder(const std::string& path, mode_t mode) {
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

class PrivateFolderPosix : public testing::Test {
 protected:
  // The name the installer looks for in the temporary folder `temp`.
  static std::string OwnName(const std::string& temp) { return temp + "/kelvra-" + std::to_string(geteuid()); }

  TempFolder temp_;
  ScopedEnv tmpdir_{L"TMPDIR", temp_.Path().wstring()};
  ScopedEnv runtime_{L"XDG_RUNTIME_DIR", std::nullopt};
};

TEST_F(PrivateFolderPosix, MadeClosedToOthersAndFoundAgain) {
  const std::string own = OwnName(temp_.Path().string());
  EXPECT_EQ(Utils::UserPrivateFolder(), Wide(own) + L"/");
  struct stat info {};
  ASSERT_EQ(lstat(own.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, geteuid());
  EXPECT_EQ(Utils::UserPrivateFolder(), Wide(own) + L"/");
  EXPECT_EQ(Utils::GetWorkFolder(), Wide(own) + L"/" + Utils::kWorkFolderName + L"/");
}

TEST_F(PrivateFolderPosix, WhatWasPlantedUnderItsNameIsRefused) {
  const std::string elsewhere = temp_.Path().string() + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  const struct {
    const char* what;
    std::function<void(const std::string& own)> plant;
    bool needsRoot;
  } cases[] = {
      {"a folder open to others", [](const std::string& own) { MakeFolder(own, 0777); }, false},
      {"a folder others may enter", [](const std::string& own) { MakeFolder(own, 0755); }, false},
      {"a link to a private folder", [&](const std::string& own) { ASSERT_EQ(symlink(elsewhere.c_str(), own.c_str()), 0); }, false},
      {"a file", [](const std::string& own) { WriteBytes(Wide(own), "x"); }, false},
      // Only root can give a folder away, as another user's would be.
      {"another user's folder",
       [](const std::string& own) {
         MakeFolder(own, 0700);
         ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && geteuid() != 0) continue;
    TempFolder temp;
    const ScopedEnv tmpdir(L"TMPDIR", temp.Path().wstring());
    c.plant(OwnName(temp.Path().string()));
    EXPECT_EQ(Utils::UserPrivateFolder(), L"");
    EXPECT_EQ(Utils::GetWorkFolder(), L"");
  }
}

TEST_F(PrivateFolderPosix, RuntimeFolderIsTakenOnlyWhenItIsPrivate) {
  TempFolder runtime;
  const ScopedEnv variable(L"XDG_RUNTIME_DIR", runtime.Path().wstring() + L"/");
  ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
  EXPECT_EQ(Utils::UserPrivateFolder(), runtime.Path().wstring() + L"/");
  // Open to others (or inherited from another user): the temporary folder's instead.
  ASSERT_EQ(chmod(runtime.Path().c_str(), 0755), 0);
  EXPECT_EQ(Utils::UserPrivateFolder(), Wide(OwnName(temp_.Path().string())) + L"/");
}

}  // namespace
