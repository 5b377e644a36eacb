// The interface language from a skin's "language.json" (here a skin of loose
// files in a folder of the test's own) into the toolkit's language table.
#include "workflow/language.h"

#include <gtest/gtest.h>

#include "support/test_files.h"
#include "ui/render/language_table.h"
#include "ui/skin_state.h"
#include "utils/module_path.h"

namespace {

using Utils::kPathSeparator;

// Three entries: id 104 has texts in three languages, id 7 in two, and the third entry's id is a
// string rather than a number.
constexpr char kLanguageData[] = R"([
  {"id": 104, "en-US": "Not enough disk space", "de-DE": "Zu wenig Speicherplatz", "zh-CN": "磁盘空间不足"},
  {"id": 7, "en-US": "Install", "ja-JP": "インストール"},
  {"id": "x", "en-US": "no number"}
])";

class Language : public testing::Test {
 protected:
  // Each test starts from loose files in its own folder with no texts left over from an earlier
  // test, so the archive is released and the table is cleared before the first load.
  Language() {
    SkinUI::ReleaseSkinArchive();
    SkinUI::SetSkinFolderPath(skin_.Path().wstring());
    SkinUI::ClearLanguageTexts();
  }
  // Clears the table and resets the skin folder so later tests do not read this test's folder.
  ~Language() override {
    SkinUI::ClearLanguageTexts();
    SkinUI::SetSkinFolderPath(L"");
  }
  void WriteData(const std::string& data) { WriteBytes(skin_.File(L"language.json"), data); }
  static std::wstring Text(int id) { return SkinUI::LanguageText(id).value_or(L"<none>"); }

  TempFolder skin_;
};

// With no language.json, the given index comes back unchanged and the low-disk text is the
// built-in Chinese one.
TEST_F(Language, WithoutDataTheGivenIndexStandsAndNothingIsLoaded) {
  EXPECT_EQ(LoadLanguage(9, L""), 9);
  EXPECT_EQ(LoadLanguage(3, L"de-DE"), 3);
  EXPECT_EQ(Text(104), L"<none>");
  EXPECT_EQ(LowDiskSpaceText(), L"磁盘空间不足，请至少保留1GB可用空间后再安装");
}

TEST_F(Language, LoadsTheTextsOfTheChosenLanguage) {
  WriteData(kLanguageData);
  // A known code chooses the index (here 5) over the index passed in (0).
  EXPECT_EQ(LoadLanguage(0, L"de-DE"), 5);
  EXPECT_EQ(Text(104), L"Zu wenig Speicherplatz");
  EXPECT_EQ(LowDiskSpaceText(), L"Zu wenig Speicherplatz");
  EXPECT_EQ(Text(7), L"<none>");  // no German text for it

  EXPECT_EQ(LoadLanguage(9, L""), 9);  // by index: "ja-JP"
  EXPECT_EQ(Text(7), L"インストール");
  EXPECT_EQ(LoadLanguage(42, L""), 0);  // out of the table: "en-US"
  EXPECT_EQ(Text(7), L"Install");
  EXPECT_EQ(LoadLanguage(2, L"xx-XX"), 2);  // an unknown code keeps the index
  EXPECT_EQ(LoadLanguage(2, L"de-de"), 2);  // codes compare exactly
}

TEST_F(Language, RefusesDataItCannotUse) {
  // Every case must keep the given index 6 and load no text. The size case is 4194304 spaces plus
  // two brackets, so 4194306 bytes, two past 4 MiB.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not JSON", "[{\"id\": 104, \"en-US\": "},
      {"above 4 MiB", "[" + std::string(4194304, ' ') + "]"},
      // Found by fuzzing: the JSON reader throws past its nesting limit.
      {"nested too deeply", std::string(5000, '[') + std::string(5000, ']')},
      {"nested objects", "[{\"id\":104,\"en-US\":" + std::string(3000, '[') + "]}]"},
  };
  // Each pass overwrites the same file. If Text(104) stays empty, no earlier case loaded anything.
  for (const auto& [what, data] : cases) {
    WriteData(data);
    EXPECT_EQ(LoadLanguage(6, L"en-US"), 6) << what;
    EXPECT_EQ(Text(104), L"<none>") << what;
  }
}

// The code is read from the Language key of the [Install] section. A missing file or key falls
// back to index 0.
TEST_F(Language, AnInstallationTellsItsLanguageInItsConfigFile) {
  WriteData(kLanguageData);
  TempFolder installed;
  EXPECT_EQ(LoadInstalledLanguage(installed.Path().wstring()), 0);  // no config.ini: "en-US"
  EXPECT_EQ(Text(104), L"Not enough disk space");
  WriteBytes(installed.File(L"config.ini"), "[Install]\r\nLanguage=de-DE\r\n");
  EXPECT_EQ(LoadInstalledLanguage(installed.Path().wstring()), 5);
  EXPECT_EQ(Text(104), L"Zu wenig Speicherplatz");
  WriteBytes(installed.File(L"config.ini"), "[Install]\r\nOther=1\r\n");
  EXPECT_EQ(LoadInstalledLanguage(installed.Path().wstring()), 0);
}

TEST(LanguageTables, CodesAndSystemLanguages) {
  EXPECT_EQ(LanguageCodeAt(0), L"en-US");
  EXPECT_EQ(LanguageCodeAt(8), L"pt-PT");
  EXPECT_EQ(LanguageCodeAt(13), L"it-IT");
  EXPECT_EQ(LanguageCodeAt(14), L"");
  // Only indices 0 to 13 name a code. Anything outside, negative included, gives an empty code.
  EXPECT_EQ(LanguageCodeAt(-1), L"");
  const std::pair<uint16_t, int> systems[] = {{1033, 0}, {2052, 0}, {1028, 2}, {1034, 7}, {3082, 7},
                                              {1046, 8}, {1041, 9}, {1040, 13}, {1049, 0}};
  for (const auto& [id, index] : systems) EXPECT_EQ(LanguageIndexForId(id), index) << id;
  // The machine's own language varies, so only the range is checked.
  const int system = SystemLanguageIndex();
  EXPECT_GE(system, 0);
  EXPECT_LT(system, kLanguageCount);
}

}  // namespace
