// The layout markup parser: a layout document's bytes read in each of the
// encodings a skin may use, and every element and attribute of the result
// visited as the builder visits them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include "ui/layout_markup.h"

namespace {

void Visit(const SkinUI::CLayoutMarkupNode& root) {
  wchar_t buffer[8];
  // Depth-first without recursion: the parser bounds the depth, this walk
  // does not rely on it.
  for (SkinUI::CLayoutMarkupNode node = root; node.IsValid();) {
    if (!node.GetName()) std::abort();
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
      const wchar_t* name = node.GetAttributeName(i);
      const wchar_t* value = node.GetAttributeValue(i);
      if (!name || !value) std::abort();
      if (node.GetAttributeValue(name, buffer, sizeof buffer / sizeof buffer[0]) &&
          std::wcslen(buffer) >= sizeof buffer / sizeof buffer[0])
        std::abort();
    }
    node.GetAttributeValue(L"name", buffer, 1);
    if (node.HasChildren()) {
      node = node.GetChild();
      continue;
    }
    while (node.IsValid() && !node.GetSibling().IsValid()) node = node.GetParent();
    if (node.IsValid()) node = node.GetSibling();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const SkinUI::MarkupEncoding encoding :
       {SkinUI::MarkupEncoding::Utf8, SkinUI::MarkupEncoding::SystemCodePage, SkinUI::MarkupEncoding::Utf16}) {
    SkinUI::CLayoutMarkup markup;
    if (markup.LoadFromMemory(data, size, encoding)) Visit(markup.GetRoot());
    else if (markup.GetLastErrorMessage().size() > 99 || markup.GetLastErrorLocation().size() > 49)
      std::abort();
  }
  return 0;
}
