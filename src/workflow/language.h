// The interface language: fourteen languages by index, their texts from the
// skin's optional "language.json" loaded into the toolkit's language table,
// and the choice from the command line, an earlier installation or the
// system. Without a "languageCombo" list and without the data file nothing
// here changes what the user sees.
#pragma once
#include <cstdint>
#include <string>

namespace SkinUI {
class CControlHostUI;
}

inline constexpr int kLanguageCount = 14;
// The low-disk-space message's number in the language table.
inline constexpr int kLowDiskSpaceTextId = 104;

// "en-US", "zh-CN", ...; empty outside 0..13.
std::wstring LanguageCodeAt(int index);

// Loads the texts of the language `code` names (compared exactly), or of
// `index` when the code is empty, into the language table; returns the index
// loaded: `index` when the data is missing, unreadable, larger than 4 MiB, or
// names no such code; 0 for an index out of the table with no code.
int LoadLanguage(int index, const std::wstring& code);

// The index for a Windows language identifier (every unlisted one, 2052
// included, gives 0).
int LanguageIndexForId(uint16_t languageId);
// The index for the system's default language.
int SystemLanguageIndex();
// Platform side: the system's default language identifier.
uint16_t SystemDefaultLanguageId();

// The language of the installation in `folder` ("config.ini", section
// "Install", key "Language", "en-US" by default): loaded, its index returned.
int LoadInstalledLanguage(const std::wstring& folder);

// The low-disk-space message: the language table's text 104, or our own
// words when no language data supplies one.
std::wstring LowDiskSpaceText();
