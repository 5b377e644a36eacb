// Attribute lists, as a layout's "Default" elements and a control's
// attribute-list operation write them: name="value" pairs separated by one
// space (bkcolor="#FFFFFFFF" width="80").
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace SkinUI {

// The pairs in order. A name is everything up to "="; a value runs from the
// quote after it to the next quote. Anything else (a missing "=" or quote, a
// separator other than one space) ends the list silently, and an unfinished
// pair is not part of it.
std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(const std::wstring& list);

}  // namespace SkinUI
