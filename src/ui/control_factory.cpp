// The element names the toolkit itself turns into controls.
#include <functional>
#include <map>

#include "ui/container.h"
#include "ui/control.h"
#include "ui/layout_builder.h"
#include "utils/text_compare.h"

namespace SkinUI {

CControlUI* CreateStandardControl(const std::wstring& element) {
  static const std::pair<const wchar_t*, std::function<CControlUI*()>> kTable[] = {
      {L"Control", [] { return new CControlUI; }},
      {L"Container", [] { return new CContainerUI; }},
  };
  for (const auto& [name, make] : kTable)
    if (Utils::EqualIgnoringCase(element, name)) return make();
  return nullptr;
}

}  // namespace SkinUI
