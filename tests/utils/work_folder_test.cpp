/*
 * Checks CreateFolderTree, which makes every missing level of a path and returns 1, or 0 without
 * touching anything when the path is too long or a file is in the way. Also checks GetWorkFolder,
 * which gives kWorkFolderName inside UserPrivateFolder() with a trailing separator, creating it.
 * Its buffer form returns 0 and fills the buffer, or returns 1 and leaves the buffer as it was.
 * Its string form gives "" on failure.
 */
#include "utils/work_folder.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <initializer_list>
#include <optional>

#include "support/scoped_env.h"
#include "support/test_files.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/private_folder.h"

namespace {

using Utils::kPathSeparator;

// Appends each name after a separator, e.g. Join("/r", {L"a", L"b"}) gives "/r/a/b" where the
// separator is '/'.
std::wstring Join(std::wstring path, std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names) path += kPathSeparator + std::wstring(name);
  return path;
}

TEST(CreateFolderTree, CreatesEveryMissingLevel) {
  TempFolder root;
  const std::wstring deep = Join(root.Path().wstring(), {L"a", L"b", L"c"});
  EXPECT_EQ(Utils::CreateFolderTree(deep), 1);
  EXPECT_TRUE(Utils::FolderExists(Join(root.Path().wstring(), {L"a", L"b"})));
  EXPECT_TRUE(Utils::FolderExists(deep));
  // An existing tree counts as success, not as a failure.
  EXPECT_EQ(Utils::CreateFolderTree(deep), 1);  // already there

  // A trailing separator is accepted and makes the same folders.
  const std::wstring trailing = Join(root.Path().wstring(), {L"x", L"y"}) + kPathSeparator;
  EXPECT_EQ(Utils::CreateFolderTree(trailing), 1);
  EXPECT_TRUE(Utils::FolderExists(Join(root.Path().wstring(), {L"x", L"y"})));
}

TEST(CreateFolderTree, FailsOnTooLongPathsAndOnFilesInTheWay) {
  TempFolder root;
  const std::wstring first = Join(root.Path().wstring(), {L"n"});
  std::wstring tooLong = first + kPathSeparator;
  // Pads with 'n' to exactly 261 characters. For a 20-character root, first is 22 long and 23 with
  // the separator, so 238 'n' are added.
  tooLong += std::wstring(261 - tooLong.size(), L'n');
  ASSERT_EQ(tooLong.size(), 261u);
  EXPECT_EQ(Utils::CreateFolderTree(tooLong), 0);
  // The length is refused before any level is made, so not even the first level exists.
  EXPECT_FALSE(Utils::FolderExists(first));  // nothing touched
  // Its 260-character prefix succeeds, so 260 is accepted where 261 is not.
  EXPECT_EQ(Utils::CreateFolderTree(tooLong.substr(0, 260)), 1);

  WriteBytes(root.File(L"file"), "x");
  // A file standing where a folder level should be fails, and so does naming the file itself.
  EXPECT_EQ(Utils::CreateFolderTree(Join(root.Path().wstring(), {L"file", L"sub"})), 0);
  EXPECT_EQ(Utils::CreateFolderTree(root.File(L"file")), 0);
}

// In the user's private folder: under TMPDIR (POSIX, without a runtime
// folder) or TMP (Windows).
class GetWorkFolder : public testing::Test {
 protected:
  // TMPDIR gets the folder as it is, TMP gets it with a separator; emplace replaces any earlier
  // ScopedEnv.
  void UseTemporaryFolder(const std::wstring& folder) {
    tmpdir_.emplace(L"TMPDIR", folder);
    tmp_.emplace(L"TMP", folder + kPathSeparator);
  }

  TempFolder temp_;
  // Unset, so on POSIX the private folder is the one under TMPDIR.
  ScopedEnv runtime_{L"XDG_RUNTIME_DIR", std::nullopt};
  std::optional<ScopedEnv> tmpdir_, tmp_;
};

TEST_F(GetWorkFolder, SameFolderEveryTimeCreatedOnce) {
  UseTemporaryFolder(temp_.Path().wstring());
  const std::wstring expected = Utils::UserPrivateFolder() + Utils::kWorkFolderName + kPathSeparator;
  // rfind(..., 0) == 0 checks that the expected path starts with the test's temporary folder.
  EXPECT_EQ(expected.rfind(temp_.Path().wstring(), 0), 0u);
  wchar_t buffer[Utils::kWorkPathChars] = {};
  EXPECT_EQ(Utils::GetWorkFolder(buffer), 0);
  EXPECT_EQ(std::wstring(buffer), expected);
  EXPECT_TRUE(Utils::FolderExists(expected));
  wchar_t again[Utils::kWorkPathChars] = {};
  // A second call finds the folder already made and gives the same path.
  EXPECT_EQ(Utils::GetWorkFolder(again), 0);
  EXPECT_EQ(std::wstring(again), expected);
  EXPECT_EQ(Utils::GetWorkFolder(), expected);
}

TEST_F(GetWorkFolder, FailsWhenTheFolderCannotBeMade) {
  // A folder that does not exist, so nothing can be made under it.
  UseTemporaryFolder(temp_.File(L"missing"));
  wchar_t buffer[Utils::kWorkPathChars] = L"untouched";
  EXPECT_EQ(Utils::GetWorkFolder(buffer), 1);
  EXPECT_STREQ(buffer, L"untouched");
  // The string form reports the same failure as an empty path.
  EXPECT_EQ(Utils::GetWorkFolder(), L"");
}

}  // namespace
