// Without "APPDATA" in the environment, against the real shell folders: the
// installer's folders fall back to program files and common documents.
#include <gtest/gtest.h>

#include "app/install_record.h"
#include "app/local_state_files.h"
#include "support/scoped_env.h"
#include "utils/special_folders.h"

namespace {

TEST(MissingAppDataWin32, FoldersFallBackToProgramFilesAndCommonDocuments) {
  const ScopedEnv appData(L"APPDATA", std::nullopt);
  std::wstring programFilesX86, programFiles, documents;
  ASSERT_TRUE(Utils::GetSpecialFolder(Utils::kCsidlProgramFilesX86, programFilesX86));
  ASSERT_TRUE(Utils::GetSpecialFolder(Utils::kCsidlProgramFiles, programFiles));
  ASSERT_TRUE(Utils::GetSpecialFolder(Utils::kCsidlCommonDocuments, documents));
  // A 64-bit system has both program files folders: the 32-bit one is chosen.
  ASSERT_NE(programFilesX86, programFiles);

  EXPECT_EQ(NewInstallFolder({true, true}), programFilesX86 + L"\\PXVideoTools");
  EXPECT_EQ(AppDataStateFolder(), documents + L"\\KelvraData\\PXVideoTools");
}

}  // namespace
