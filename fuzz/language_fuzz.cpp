// The language data: the skin's "language.json" loaded for a language
// chosen by index or by code, then its texts put into an interface text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/test_files.h"
#include "ui/render/language_table.h"
#include "ui/skin_state.h"
#include "workflow/language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TempFolder skin;
  static const bool skinSet = [] {
    SkinUI::SetSkinFolderPath(skin.Path().wstring());
    return true;
  }();
  (void)skinSet;
  // The first byte picks the language: an index from -1 to 14 (one past each
  // end), or a code (the table's, or one it lacks).
  const int choice = size > 0 ? data[0] % 32 : 0;
  if (size > 0) ++data, --size;
  WriteBytes(skin.File(L"language.json"), std::string(reinterpret_cast<const char*>(data), size));
  if (choice < 16) LoadLanguage(choice - 1, L"");
  else LoadLanguage(0, choice == 31 ? L"xx-XX" : LanguageCodeAt(choice - 16));
  SkinUI::ReplaceLanguageTokens(L"%{1} %{104}%{0}%{%{2}} %{-1}%{99999999999}");
  LowDiskSpaceText();
  return 0;
}
