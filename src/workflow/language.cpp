#include "workflow/language.h"

#include <json/reader.h>
#include <json/value.h>

#include <array>
#include <memory>

#include "ui/render/language_table.h"
#include "ui/skin_file_reader.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/profile_access.h"
#include "utils/text_convert.h"

namespace {

constexpr std::array<const wchar_t*, kLanguageCount> kCodes = {
    L"en-US", L"zh-CN", L"zh-TW", L"id-ID", L"tr-TR", L"de-DE", L"fr-FR",
    L"es-ES", L"pt-PT", L"ja-JP", L"ko-KR", L"pl-PL", L"nl-NL", L"it-IT"};

struct SystemLanguage {
  uint16_t id;
  int index;
};
constexpr SystemLanguage kSystemLanguages[] = {
    {1033, 0}, {1028, 2},  {1057, 3},  {1055, 4},  {1031, 5},  {1036, 6},  {1034, 7},
    {3082, 7}, {1046, 8},  {1041, 9},  {1042, 10}, {1045, 11}, {1043, 12}, {1040, 13}};

constexpr wchar_t kOwnLowDiskSpaceText[] = L"磁盘空间不足，请至少保留1GB可用空间后再安装";

}  // namespace

std::wstring LanguageCodeAt(int index) {
  return index >= 0 && index < kLanguageCount ? kCodes[static_cast<size_t>(index)] : L"";
}

int LoadLanguage(int index, const std::wstring& code) {
  const SkinUI::LayoutBytes data = SkinUI::ReadSkinLayout(L"language.json");
  if (!data.ok) return index;  // missing, empty, or above 4 MiB
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  // The reader throws rather than failing on some inputs (nesting past its
  // limit): both are data it cannot use.
  try {
    if (!reader->parse(data.bytes.data(), data.bytes.data() + data.bytes.size(), &root, &errors)) return index;
  } catch (const Json::Exception&) {
    return index;
  }

  int chosen = index;
  if (!code.empty()) {
    // Codes are plain ASCII: comparing them as the ANSI code page has them
    // is comparing them as they are.
    const std::string wanted = Utils::WideToNarrow(code, Utils::kAnsiCodePage);
    for (int i = 0; i < kLanguageCount; ++i)
      if (Utils::WideToNarrow(kCodes[static_cast<size_t>(i)], Utils::kAnsiCodePage) == wanted) chosen = i;
  } else if (index < 0 || index >= kLanguageCount) {
    chosen = 0;
  }
  if (chosen < 0 || chosen >= kLanguageCount) return chosen;  // a code not in the table, with a bad index

  const std::string member = Utils::WideToNarrow(kCodes[static_cast<size_t>(chosen)], Utils::kUtf8CodePage);
  if (!root.isArray() && !root.isObject()) return chosen;
  // A text the new language lacks must not stay in the old one.
  SkinUI::ClearLanguageTexts();
  for (const Json::Value& entry : root) {
    if (!entry.isObject() || !entry["id"].isInt()) continue;
    const Json::Value& text = entry[member];
    if (!text.isString()) continue;
    SkinUI::AddLanguageText(entry["id"].asInt(), Utils::NarrowToWide(text.asString(), Utils::kUtf8CodePage));
  }
  return chosen;
}

int LanguageIndexForId(uint16_t languageId) {
  for (const SystemLanguage& language : kSystemLanguages)
    if (language.id == languageId) return language.index;
  return 0;
}

int SystemLanguageIndex() { return LanguageIndexForId(SystemDefaultLanguageId()); }

int LoadInstalledLanguage(const std::wstring& folder) {
  std::wstring code = L"en-US";
  const std::wstring config = folder + Utils::kPathSeparator + L"config.ini";
  if (Utils::FileExists(config)) code = Utils::ReadProfileString(L"Install", L"Language", L"en-US", 260, config);
  return LoadLanguage(0, code);
}

std::wstring LowDiskSpaceText() {
  const std::optional<std::wstring> text = SkinUI::LanguageText(kLowDiskSpaceTextId);
  return text && !text->empty() ? *text : kOwnLowDiskSpaceText;
}
