// The element names the toolkit itself turns into controls.
#include <functional>
#include <map>

#include "ui/container.h"
#include "ui/control.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/option.h"
#include "ui/controls/progress.h"
#include "ui/stack_layout.h"
#include "ui/tab_layout.h"
#include "ui/layout_builder.h"
#include "utils/text_compare.h"

namespace SkinUI {

CControlUI* CreateStandardControl(const std::wstring& element) {
  // The table is built once, on the first call. VBox and HBox are aliases of the layout names.
  static const std::pair<const wchar_t*, std::function<CControlUI*()>> kTable[] = {
      {L"Control", [] { return new CControlUI; }},
      {L"Container", [] { return new CContainerUI; }},
      {L"VerticalLayout", [] { return new CVerticalLayoutUI; }},
      {L"VBox", [] { return new CVerticalLayoutUI; }},
      {L"HorizontalLayout", [] { return new CHorizontalLayoutUI; }},
      {L"HBox", [] { return new CHorizontalLayoutUI; }},
      {L"TabLayout", [] { return new CTabLayoutUI; }},
      {L"Label", [] { return new CLabelUI; }},
      {L"Button", [] { return new CButtonUI; }},
      {L"Option", [] { return new COptionUI; }},
      {L"CheckBox", [] { return new CCheckBoxUI; }},
      {L"Edit", [] { return new CEditUI; }},
      {L"Progress", [] { return new CProgressUI; }},
  };
  // A linear, case-insensitive search where the first match wins. An unknown element gives
  // nullptr, which leaves room for the host's own ControlFactories. Each match returns a new
  // control that the caller now owns.
  for (const auto& [name, make] : kTable)
    if (Utils::EqualIgnoringCase(element, name)) return make();
  return nullptr;
}

}  // namespace SkinUI
