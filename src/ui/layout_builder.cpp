#include "ui/layout_builder.h"

#include <vector>

#include "ui/container.h"
#include "ui/control.h"
#include "ui/control_host.h"
#include "ui/host_resources.h"
#include "ui/skin_resource.h"
#include "ui/skin_state.h"
#include "ui/value_syntax.h"
#include "utils/text_compare.h"

namespace SkinUI {
namespace {

bool IsDeclaration(const std::wstring& element) {
  return Utils::EqualIgnoringCase(element, L"Image") || Utils::EqualIgnoringCase(element, L"Font") ||
         Utils::EqualIgnoringCase(element, L"Default") || Utils::EqualIgnoringCase(element, L"MultiLanguage");
}

std::wstring AttributeOf(const CLayoutMarkupNode& node, const wchar_t* name) {
  for (int i = 0; i < node.GetAttributeCount(); ++i)
    if (Utils::EqualIgnoringCase(node.GetAttributeName(i), name)) return node.GetAttributeValue(i);
  return {};
}

}  // namespace

CControlUI* CLayoutBuilder::Create(const std::wstring& layout, const std::wstring& resourceType,
                                   IDialogBuilderCallback* callback, CControlHostUI* host, CControlUI* parent) {
  callback_ = callback;
  host_ = host;
  bool loaded = false;
  if (!layout.empty() && layout[0] == L'<') {
    loaded = markup_.Load(layout);
  } else if (!resourceType.empty()) {
    const ResourceBytes bytes = FindNamedResource(SkinModule(), resourceType, layout);
    loaded = bytes.size != 0 && markup_.LoadFromMemory(bytes.data, bytes.size);
  } else {
    loaded = markup_.LoadFromFile(layout);
  }
  if (!loaded) return nullptr;

  const CLayoutMarkupNode root = markup_.GetRoot();
  if (!root.IsValid()) return nullptr;
  if (host_) {
    ApplyLayoutDeclarations(root, host_->Resources());
    if (Utils::EqualIgnoringCase(root.GetName(), L"Window") && host_->GetWindow())
      for (int i = 0; i < root.GetAttributeCount(); ++i)
        host_->SetWindowAttribute(root.GetAttributeName(i), root.GetAttributeValue(i));
  }
  bool failed = false;
  CControlUI* first = Build(root, parent, failed);
  if (failed) return nullptr;
  return first;
}

CControlUI* CLayoutBuilder::MakeControl(const std::wstring& element) const {
  if (CControlUI* control = CreateStandardControl(element)) return control;
  if (host_)
    for (const auto& factory : host_->ControlFactories())
      if (CControlUI* control = factory(element)) return control;
  return callback_ ? callback_->CreateControl(element) : nullptr;
}

// The children of `node` become controls under `parent` (none at the top
// level); the first one made is the answer. `failed` ends the whole build.
CControlUI* CLayoutBuilder::Build(const CLayoutMarkupNode& node, CControlUI* parent, bool& failed) {
  CControlUI* first = nullptr;
  IContainerUI* container =
      parent ? static_cast<IContainerUI*>(parent->GetInterface(L"IContainer")) : nullptr;
  for (CLayoutMarkupNode child = node.GetChild(); child.IsValid(); child = child.GetSibling()) {
    const std::wstring element = child.GetName();
    if (IsDeclaration(element)) continue;

    if (Utils::EqualIgnoringCase(element, L"Include")) {
      if (!child.HasAttributes() || includeDepth_ >= kMaxIncludeDepth) continue;
      const std::wstring count = AttributeOf(child, L"count");
      const int times = count.empty() ? 1 : ParseInteger(count.c_str());
      const std::wstring source = AttributeOf(child, L"source");
      for (int i = 0; i < times && i < 1000; ++i) {
        CLayoutBuilder included;
        included.includeDepth_ = includeDepth_ + 1;
        CControlUI* made = included.Create(source, L"", callback_, host_, parent);
        if (!first) first = made;
      }
      continue;
    }

    CControlUI* control = MakeControl(element);
    if (!control) continue;  // nobody makes it: skipped with its subtree

    if (child.HasChildren()) {
      Build(child, control, failed);
      if (failed) {
        control->Delete();
        return nullptr;
      }
    }

    if (parent) {
      wchar_t cover[8] = {};
      if (child.GetAttributeValue(L"cover", cover, 8) && std::wstring(cover) == L"true") {
        parent->SetCover(control);
      } else {
        if (!container) {
          control->Delete();
          failed = true;
          return nullptr;
        }
        if (!container->Add(control)) {
          control->Delete();
          continue;
        }
      }
    }

    if (host_) {
      control->SetHost(host_, control->GetParent(), false);
      if (const std::wstring* defaults = FindDefaultAttributes(host_->Resources(), element))
        control->ApplyAttributeList(*defaults);
      for (int i = 0; i < child.GetAttributeCount(); ++i)
        control->SetAttribute(child.GetAttributeName(i), child.GetAttributeValue(i));
      control->SetHost(nullptr, control->GetParent(), false);
    } else {
      for (int i = 0; i < child.GetAttributeCount(); ++i)
        control->SetAttribute(child.GetAttributeName(i), child.GetAttributeValue(i));
    }

    if (!first) {
      first = control;
    } else if (!parent) {
      control->Delete();  // a second top-level control has no one to hold it
    }
  }
  return first;
}

}  // namespace SkinUI
