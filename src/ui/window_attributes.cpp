/*
 * Stores one root-element attribute into its typed field, parsed with the shared value syntax, and
 * keeps every other non-empty name and value in a custom map that Custom reads back.
 */
#include "ui/window_attributes.h"

#include "ui/value_syntax.h"
#include "utils/text_compare.h"

namespace SkinUI {

void WindowAttributes::Set(const std::wstring& name, const std::wstring& value) {
  // The chain is tried in order and the first matching name wins; a name matching none falls
  // through to the custom map.
  const auto is = [&name](const wchar_t* known) { return Utils::EqualIgnoringCase(name, known); };
  const wchar_t* text = value.c_str();
  if (is(L"size")) initialSize = ParseSize(text);
  else if (is(L"caption")) caption = ParseRect(text);
  else if (is(L"sizebox")) sizeBox = ParseRect(text);
  else if (is(L"roundcorner")) roundCorner = ParseSize(text);
  else if (is(L"mininfo")) minInfo = ParseSize(text);
  else if (is(L"maxinfo")) maxInfo = ParseSize(text);
  else if (is(L"showdirty")) showDirty = ParseBooleanIgnoringCase(value);
  else if (name == L"noactivate") noActivate = ParseBooleanIgnoringCase(value);
  else if (is(L"opacity")) opacity = ParseInteger(text);
  else if (name == L"layeredopacity") layeredOpacity = ParseInteger(text);
  else if (name == L"layeredimage") layeredImage = value;
  else if (is(L"disabledfontcolor")) disabledFontColor = ParseColor(text);
  else if (is(L"defaultfontcolor")) defaultFontColor = ParseColor(text);
  else if (is(L"linkfontcolor")) linkFontColor = ParseColor(text);
  else if (is(L"linkhoverfontcolor")) linkHoverFontColor = ParseColor(text);
  else if (is(L"selectedcolor")) selectedColor = ParseColor(text);
  else if (!name.empty() && !value.empty()) custom.emplace(name, value);  // the first value stays
}

std::wstring WindowAttributes::Custom(const std::wstring& name) const {
  const auto found = custom.find(name);
  // Returns a copy, empty when absent; a stored value is never empty, since Set skips empty
  // values.
  return found == custom.end() ? std::wstring() : found->second;
}

}  // namespace SkinUI
