#include "ui/render/language_table.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

namespace SkinUI {
namespace {

// UI thread only, as the rest of the toolkit.
std::map<int, std::wstring>& Table() {
  static std::map<int, std::wstring>* table = new std::map<int, std::wstring>;
  return *table;
}

}  // namespace

void AddLanguageText(int id, const std::wstring& text) { Table()[id] = text; }

std::optional<std::wstring> LanguageText(int id) {
  const auto found = Table().find(id);
  if (found == Table().end()) return std::nullopt;
  return found->second;
}

void ClearLanguageTexts() { Table().clear(); }

std::wstring ReplaceLanguageTokens(const std::wstring& text) {
  // One pass over the text as given: a replacement is not read again for
  // tokens, so a text that holds a token (even its own after a "%") cannot
  // make the result grow without end.
  std::wstring result;
  result.reserve(text.size());
  const size_t n = text.size();
  size_t at = 0;
  while (at < n) {
    if (text[at] == L'%' && at + 1 < n && text[at + 1] == L'{') {
      // Any number of digits; an id past the integer range is in no table.
      const size_t digits = at + 2;
      size_t end = digits;
      int64_t id = 0;
      for (; end < n && text[end] >= L'0' && text[end] <= L'9'; ++end)
        id = std::min<int64_t>(id * 10 + (text[end] - L'0'), int64_t{INT_MAX} + 1);
      if (end > digits && end < n && text[end] == L'}' && id <= INT_MAX) {
        if (const auto replacement = LanguageText(static_cast<int>(id))) {
          result += *replacement;
          at = end + 1;
          continue;
        }
      }
    }
    result += text[at++];  // the scan goes on after each "%"
  }
  return result;
}

}  // namespace SkinUI
