/*
 * Splits an attribute list into name and value pairs in a single pass, stopping at the first part
 * that does not fit the form.
 */
#include "ui/attribute_list.h"

namespace SkinUI {

std::vector<std::pair<std::wstring, std::wstring>> ParseAttributeList(const std::wstring& list) {
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  size_t at = 0;
  // For a="1" b="2" this gives the pairs (a, 1) and (b, 2); after the second value, at reaches the
  // end and the loop stops.
  while (at < list.size()) {
    const size_t equals = list.find(L'=', at);
    if (equals == std::wstring::npos || equals + 1 >= list.size() || list[equals + 1] != L'"') break;
    const size_t close = list.find(L'"', equals + 2);
    if (close == std::wstring::npos) break;
    pairs.emplace_back(list.substr(at, equals - at), list.substr(equals + 2, close - equals - 2));
    at = close + 1;
    if (at >= list.size() || list[at] != L' ') break;
    ++at;
  }
  return pairs;
}

}  // namespace SkinUI
