// The install record on the real registry (Windows) or the file store
// (POSIX), and the folders derived from it. Each test owns the record's key
// and points the store and the application-data folder at its own folder.
#include "app/install_record.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "support/test_files.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/registry.h"
#include "utils/session_info.h"
#include "utils/special_folders.h"
#include "utils/utf16_bytes.h"

namespace {

using Utils::kPathSeparator;

class InstallRecordTest : public testing::Test {
 protected:
  // Each fixture member is built before this body runs, so the key is deleted from this test's own
  // store and no record left by an earlier test can leak into this one.
  InstallRecordTest() { Utils::DeleteUserKeyTree(kInstallRecordKey); }
  // The body runs before the members are destroyed, so the deletion still reaches this test's
  // store, before the variables are restored and the scratch folder goes away.
  ~InstallRecordTest() override { Utils::DeleteUserKeyTree(kInstallRecordKey); }

  // A folder of this test's, optionally with an uninstaller in it.
  std::wstring Folder(const std::wstring& name, bool withUninstaller) {
    // The folder sits inside the scratch folder. Two bytes are enough for the uninstaller, because
    // the record tests only need the file to exist.
    const std::wstring folder = scratch_.File(name);
    Utils::CreateOneFolder(folder);
    if (withUninstaller) WriteBytes(DefaultUninstallerPath(folder), "MZ");
    return folder;
  }
  InstallRecord Read() {
    // Both fields start with a non-empty value. If a read left a field untouched instead of
    // clearing it, NothingRecordedReadsEmpty would see that value and fail.
    InstallRecord record{L"stale", L"stale"};
    ReadInstallRecord(record);
    return record;
  }

  // Declared before the two variables, because their initializers name paths inside it, and
  // members are built in declaration order.
  TempFolder scratch_;
  ScopedEnv store_{L"KELVRA_REGISTRY_ROOT", scratch_.File(L"registry")};
  // Points the application-data folder into the scratch folder, so the folder choices below can be
  // predicted from the scratch path.
  ScopedEnv appData_{L"APPDATA", scratch_.File(L"appdata")};
};

TEST_F(InstallRecordTest, NothingRecordedReadsEmpty) {
  const InstallRecord record = Read();
  EXPECT_EQ(record.InstallPath, L"");
  EXPECT_EQ(record.UnInstallEp, L"");
}

TEST_F(InstallRecordTest, WritesBothValuesAsTextWithoutTerminator) {
  const std::wstring folder = Folder(L"Apps", true);
  // With no uninstaller passed, the record takes the folder's default uninstaller, which Folder
  // has just created.
  WriteInstallRecord(folder, L"");
  // Both values are checked the same way: they must be present, stored as plain text, and hold the
  // UTF-16 bytes of the expected path.
  for (const auto& [name, text] : {std::pair{L"InstallPath", folder},
                                   std::pair{L"UnInstallEp", DefaultUninstallerPath(folder)}}) {
    const auto value = Utils::ReadUserValue(kInstallRecordKey, name);
    ASSERT_TRUE(value.has_value()) << name;
    EXPECT_EQ(value->type, Utils::kRegSz);
    // Wine's registry adds the terminator the installer leaves out.
    EXPECT_TRUE(value->bytes == Utils::WideToUtf16Bytes(text) ||
                value->bytes == Utils::WideToUtf16Bytes(text) + std::string(2, '\0'));
  }
  // Whichever of the two byte forms was stored, reading it back must give the same paths.
  const InstallRecord record = Read();
  EXPECT_EQ(record.InstallPath, folder);
  EXPECT_EQ(record.UnInstallEp, DefaultUninstallerPath(folder));
}

TEST_F(InstallRecordTest, OnlyTheFolderRecordedGivesItsUninstaller) {
  // Only the folder is written. The uninstaller is derived from it: for example, the recorded path
  // plus the separator plus "uninst.ep".
  Utils::WriteUserText(kInstallRecordKey, L"InstallPath", L"D:\\Apps\\PXVideoTools");
  const InstallRecord record = Read();
  EXPECT_EQ(record.InstallPath, L"D:\\Apps\\PXVideoTools");
  EXPECT_EQ(record.UnInstallEp, std::wstring(L"D:\\Apps\\PXVideoTools") + kPathSeparator + L"uninst.ep");
}

TEST_F(InstallRecordTest, ValuesOfAnyTypeAndWithTerminatorReadRight) {
  // An expandable-text value with a two-byte terminator must read back without the terminator.
  Utils::WriteUserValue(kInstallRecordKey, L"InstallPath",
                        {Utils::kRegExpandSz, Utils::WideToUtf16Bytes(L"C:\\P") + std::string(2, '\0')});
  // A binary value with no terminator is still read as UTF-16 text.
  Utils::WriteUserValue(kInstallRecordKey, L"UnInstallEp",
                        {Utils::kRegBinary, Utils::WideToUtf16Bytes(L"C:\\P\\u.ep")});
  const InstallRecord record = Read();
  EXPECT_EQ(record.InstallPath, L"C:\\P");
  EXPECT_EQ(record.UnInstallEp, L"C:\\P\\u.ep");
}

TEST_F(InstallRecordTest, UninstallerIsRecordedOnlyWhenItExists) {
  const std::wstring old = Folder(L"Old", true);
  WriteInstallRecord(old, L"");
  // No uninstaller reported and none left in the folder: the old one stays.
  const std::wstring bare = Folder(L"Bare", false);
  WriteInstallRecord(bare, L"");
  // Each Read() fetches the record afresh, so both fields reflect the store after the last write.
  EXPECT_EQ(Read().InstallPath, bare);
  EXPECT_EQ(Read().UnInstallEp, DefaultUninstallerPath(old));
  // A reported one that is not there is not recorded either.
  WriteInstallRecord(bare, scratch_.File(L"missing.ep"));
  EXPECT_EQ(Read().UnInstallEp, DefaultUninstallerPath(old));
  // A reported one that is there wins over the folder's.
  const std::wstring reported = scratch_.File(L"reported.ep");
  WriteBytes(reported, "MZ");
  // The "New" folder has its own uninstaller, yet the reported path is the one recorded.
  WriteInstallRecord(Folder(L"New", true), reported);
  EXPECT_EQ(Read().UnInstallEp, reported);
}

TEST_F(InstallRecordTest, DefaultFolderKeepsOnlyAnIntactInstallation) {
  // Both fields start false, so the checks below show whether DefaultInstallFolder fills them in.
  InstallerPrivileges privileges{false, false};
  // An empty record gives the folder a new installation would get.
  const std::wstring fresh = DefaultInstallFolder({}, privileges);
  EXPECT_EQ(privileges.ProcessIsAdmin, Utils::IsProcessAdmin());
  std::wstring consoleUser;
  Utils::GetConsoleUserName(consoleUser);
  EXPECT_EQ(privileges.ConsoleUserIsAdmin, Utils::IsUserAdmin(consoleUser));
  std::wstring base;
  // This predicts the folder the same way the lookup does. The application-data folder counts only
  // when both the process and the console user are administrators; otherwise the 32-bit program
  // files folder is used.
  if (privileges.ConsoleUserIsAdmin && privileges.ProcessIsAdmin)
    base = scratch_.File(L"appdata") + kPathSeparator + L"kelvra";
  else
    ASSERT_TRUE(Utils::GetSpecialFolder(Utils::kCsidlProgramFilesX86, base));
  EXPECT_EQ(fresh, base + kPathSeparator + L"PXVideoTools");

  const std::wstring folder = Folder(L"Installed", true);
  WriteInstallRecord(folder, L"");
  // A recorded folder whose uninstaller is still there is kept.
  EXPECT_EQ(DefaultInstallFolder(Read(), privileges), folder);
  // The uninstaller was deleted: the folder is chosen afresh.
  ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(DefaultUninstallerPath(folder))));
  EXPECT_EQ(DefaultInstallFolder(Read(), privileges), fresh);
}

// A new installation's folder with the real folder lookups: the
// application-data folder only for an administrator at the console running
// as administrator and only when it can be read (a value too long for the
// 260-character buffer cannot), then the 32-bit program files folder, then
// program files (no 32-bit folder, as on 32-bit Windows), then the bare name.
TEST_F(InstallRecordTest, NewFolderFallsBackFromAppDataToProgramFiles) {
  std::wstring programFilesX86, programFiles;
  ASSERT_TRUE(Utils::GetSpecialFolder(Utils::kCsidlProgramFilesX86, programFilesX86));
  ASSERT_TRUE(Utils::GetSpecialFolder(Utils::kCsidlProgramFiles, programFiles));
  const auto product = [](const std::wstring& base) { return base + kPathSeparator + L"PXVideoTools"; };
  const std::wstring appData = scratch_.File(L"appdata");
  // There are three lookups: the real one, one that fails only for the 32-bit program files
  // folder, and one that finds nothing.
  const SpecialFolderLookup real = Utils::GetSpecialFolder;
  const SpecialFolderLookup no32Bit = [](int csidl, std::wstring& path) {
    return csidl != Utils::kCsidlProgramFilesX86 && Utils::GetSpecialFolder(csidl, path);
  };
  const SpecialFolderLookup none = [](int, std::wstring&) { return false; };
  const struct {
    const char* what;
    InstallerPrivileges privileges;
    std::wstring appData;
    SpecialFolderLookup lookup;
    std::wstring expected;
  } cases[] = {
      {"administrator at the console", {true, true}, appData, real, product(appData + kPathSeparator + L"kelvra")},
      {"console user no administrator", {false, true}, appData, real, product(programFilesX86)},
      {"process not elevated", {true, false}, appData, real, product(programFilesX86)},
      {"application data unreadable", {true, true}, std::wstring(300, L'a'), real, product(programFilesX86)},
      {"no 32-bit program files", {true, false}, appData, no32Bit, product(programFiles)},
      {"no program files", {false, false}, appData, none, L"PXVideoTools"},
  };
  for (const auto& c : cases) {
    // Set anew for each case and restored at the end of each iteration, so the cases do not affect
    // each other.
    const ScopedEnv variable(L"APPDATA", c.appData);
    EXPECT_EQ(NewInstallFolder(c.privileges, c.lookup), c.expected) << c.what;
  }
}

TEST_F(InstallRecordTest, SameFolderRule) {
  // Every path is under the scratch folder, so the comparison works on real paths.
  const std::wstring root = scratch_.Path().wstring();
  const std::wstring a = root + kPathSeparator + L"A";
  const struct {
    std::wstring first, second;
    bool same;
  } cases[] = {
      {a, a, true},
      {a, a + kPathSeparator, true},
      {a + kPathSeparator, a, true},
      {a, a + kPathSeparator + kPathSeparator, true},
      {a, a + kPathSeparator + L"B", false},
      {a + kPathSeparator + L"B", a, false},
      {a, root + kPathSeparator + L"AB", false},
      {L"", a, false},
      {a, L"", false},
      {L"", L"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsSameFolder(c.first, c.second), c.same) << testing::PrintToString(c.first) << " / "
                                                       << testing::PrintToString(c.second);
}

TEST_F(InstallRecordTest, ChosenFolderGetsTheProductFolderUnlessItIsTheDefault) {
  // DefaultInstallFolder fills these, so they match what InstallFolderFromChoice sees.
  InstallerPrivileges privileges;
  const std::wstring fresh = DefaultInstallFolder({}, privileges);
  // Choosing exactly the default folder, with or without a trailing separator, keeps it as it is.
  EXPECT_EQ(InstallFolderFromChoice({}, privileges, fresh), fresh);
  EXPECT_EQ(InstallFolderFromChoice({}, privileges, fresh + kPathSeparator), fresh);
  const std::wstring apps = scratch_.File(L"Apps");
  // Any other choice gets the product folder appended, and a trailing separator is not doubled.
  EXPECT_EQ(InstallFolderFromChoice({}, privileges, apps), apps + kPathSeparator + L"PXVideoTools");
  EXPECT_EQ(InstallFolderFromChoice({}, privileges, apps + kPathSeparator),
            apps + kPathSeparator + L"PXVideoTools");
}

TEST_F(InstallRecordTest, OverrideIsOffOnlyForFalseInTheRecordedFolder) {
  const std::wstring folder = Folder(L"Installed", true);
  const InstallRecord record{folder, DefaultUninstallerPath(folder)};
  const std::wstring settings = folder + kPathSeparator + L"set.ini";
  EXPECT_FALSE(IsOverrideOff(record, folder));  // no set.ini: "true"
  const struct {
    const char* file;
    bool off;
  } cases[] = {
      {"[Uninstall]\r\nIsOverride=false\r\n", true},
      {"[uninstall]\r\nisoverride = false \r\n", true},
      {"[Uninstall]\r\nIsOverride=FALSE\r\n", false},
      {"[Uninstall]\r\nIsOverride=False\r\n", false},
      {"[Uninstall]\r\nIsOverride=0\r\n", false},
      {"[Install]\r\nIsOverride=false\r\n", false},
  };
  for (const auto& c : cases) {
    WriteBytes(settings, c.file);
    EXPECT_EQ(IsOverrideOff(record, folder), c.off) << c.file;
    // A trailing separator on the folder gives the same answer.
    EXPECT_EQ(IsOverrideOff(record, folder + kPathSeparator), c.off) << c.file;
  }
  WriteBytes(settings, "[Uninstall]\r\nIsOverride=false\r\n");
  // The settings file only counts in the recorded folder.
  EXPECT_FALSE(IsOverrideOff(record, Folder(L"Other", false)));
  // With no recorded folder, the override is never off.
  EXPECT_FALSE(IsOverrideOff({}, folder));
}

}  // namespace
