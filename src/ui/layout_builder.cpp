/*
 * Builds a tree of controls from a layout document. Create loads the text, either given literally,
 * stored as a named resource or read from a file. It hands the root's declarations and Window
 * attributes to the host, then calls Build, which recurses through the elements. A control is made
 * by the standard set first, then by the host's factories, then by the callback. Include elements
 * run a nested builder one level deeper. On failure each level detaches whatever it added to its
 * parent.
 */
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

// These elements are skipped at every depth, yet ApplyLayoutDeclarations applies only those
// directly under the root.
bool IsDeclaration(const std::wstring& element) {
  return Utils::EqualIgnoringCase(element, L"Image") || Utils::EqualIgnoringCase(element, L"Font") ||
         Utils::EqualIgnoringCase(element, L"Default") || Utils::EqualIgnoringCase(element, L"MultiLanguage");
}

// Returns the first name matching with letter case ignored; an absent attribute and an empty value
// both give empty text.
std::wstring AttributeOf(const CLayoutMarkupNode& node, const wchar_t* name) {
  for (int i = 0; i < node.GetAttributeCount(); ++i)
    if (Utils::EqualIgnoringCase(node.GetAttributeName(i), name)) return node.GetAttributeValue(i);
  return {};
}

}  // namespace

CControlUI* CLayoutBuilder::Create(const std::wstring& layout, const std::wstring& resourceType,
                                   IDialogBuilderCallback* callback, CControlHostUI* host, CControlUI* parent) {
  // Kept on the builder so that MakeControl, Build and nested includes reach them.
  callback_ = callback;
  host_ = host;
  bool loaded = false;
  // "<Window/>" is parsed as text, while "main.xml" with an empty resourceType is read as a file.
  if (!layout.empty() && layout[0] == L'<') {
    loaded = markup_.Load(layout);
  } else if (!resourceType.empty()) {
    const ResourceBytes bytes = FindNamedResource(SkinModule(), resourceType, layout);
    // An empty resource counts as not loaded.
    loaded = bytes.size != 0 && markup_.LoadFromMemory(bytes.data, bytes.size);
  } else {
    loaded = markup_.LoadFromFile(layout);
  }
  if (!loaded) return nullptr;

  const CLayoutMarkupNode root = markup_.GetRoot();
  if (!root.IsValid()) return nullptr;
  if (host_) {
    // Declarations are applied before Build so fonts, images and default lists exist when controls
    // receive their attributes.
    ApplyLayoutDeclarations(root, host_->Resources());
    // Window attributes are forwarded only when the host has a window.
    if (Utils::EqualIgnoringCase(root.GetName(), L"Window") && host_->GetWindow())
      for (int i = 0; i < root.GetAttributeCount(); ++i)
        host_->SetWindowAttribute(root.GetAttributeName(i), root.GetAttributeValue(i));
  }
  // The member flag is passed by reference, so every recursive Build level reports into it.
  CControlUI* first = Build(root, parent, failed_);
  return failed_ ? nullptr : first;
}

CControlUI* CLayoutBuilder::MakeControl(const std::wstring& element) const {
  // Standard names are tried first, so a factory cannot replace a standard control.
  if (CControlUI* control = CreateStandardControl(element)) return control;
  if (host_)
    for (const auto& factory : host_->ControlFactories())
      if (CControlUI* control = factory(element)) return control;
  // Null makes Build skip the element together with its subtree.
  return callback_ ? callback_->CreateControl(element) : nullptr;
}

// The children of `node` become controls under `parent` (none at the top
// level); the first one made is the answer. On failure nothing this level
// made is left behind: what it added to `parent` is removed again.
CControlUI* CLayoutBuilder::Build(const CLayoutMarkupNode& node, CControlUI* parent, bool& failed) {
  CControlUI* first = nullptr;
  std::vector<CControlUI*> added;  // to `parent`, by this level
  IContainerUI* container =
      parent ? static_cast<IContainerUI*>(parent->GetInterface(L"IContainer")) : nullptr;
  const auto fail = [&]() -> CControlUI* {
    failed = true;
    // At the top level only the first control was kept, since keep deleted the others.
    if (!parent) {
      if (first) first->Delete();
    } else {
      // Every control this level added, including those from includes, is detached again: cleared
      // as cover or removed from the container.
      for (CControlUI* control : added) {
        if (control == parent->GetCover()) parent->SetCover(nullptr);
        else if (container) container->Remove(control);
      }
    }
    return nullptr;
  };
  // A control made at this level: held by the parent, or the answer at the
  // top level, or destroyed (a second top-level control has nobody to hold it).
  const auto keep = [&](CControlUI* control) {
    if (parent) added.push_back(control);
    if (!first) first = control;
    else if (!parent) control->Delete();
  };

  for (CLayoutMarkupNode child = node.GetChild(); child.IsValid(); child = child.GetSibling()) {
    const std::wstring element = child.GetName();
    if (IsDeclaration(element)) continue;

    if (Utils::EqualIgnoringCase(element, L"Include")) {
      // An Include with no attributes, or one reached at depth 8 or deeper, is skipped without
      // failing.
      if (!child.HasAttributes() || includeDepth_ >= kMaxIncludeDepth) continue;
      const std::wstring count = AttributeOf(child, L"count");
      // A missing count means 1. With count="3" the source is built three times; the loop caps it
      // at 1000, and zero or a negative count builds nothing.
      const int times = count.empty() ? 1 : ParseInteger(count.c_str());
      const std::wstring source = AttributeOf(child, L"source");
      for (int i = 0; i < times && i < 1000; ++i) {
        CLayoutBuilder included;
        included.includeDepth_ = includeDepth_ + 1;
        // The nested builder gets the same parent, so the included top-level controls land there.
        // Its document ends with this iteration, after the controls are built.
        CControlUI* made = included.Create(source, L"", callback_, host_, parent);
        // The nested build already cleaned up its own level; fail() now undoes this level.
        if (included.failed_) return fail();
        if (made) keep(made);
      }
      continue;
    }

    CControlUI* control = MakeControl(element);
    if (!control) continue;  // nobody makes it: skipped with its subtree

    if (child.HasChildren()) {
      // Children are built before the control's own attributes are set.
      Build(child, control, failed);
      if (failed) {
        // The control was not yet attached to the parent, so it is deleted here with what remains
        // under it.
        control->Delete();
        return fail();
      }
    }

    if (parent) {
      wchar_t cover[8] = {};
      // The name "cover" is matched with letter case counting, unlike the other attributes, and
      // only the exact value "true" qualifies.
      if (child.GetAttributeValue(L"cover", cover, 8) && std::wstring(cover) == L"true") {
        parent->SetCover(control);
      } else {
        // A parent that is no container cannot hold a non-cover child, so the whole build fails.
        if (!container) {
          control->Delete();
          return fail();
        }
        // A child the container refuses is dropped and skipped; this is not a failure.
        if (!container->Add(control)) {
          control->Delete();
          continue;
        }
      }
    }

    // Lent the host for its attributes, unless it joined a hosted tree.
    const bool lend = host_ && !control->GetHost();
    if (lend) control->SetHost(host_, control->GetParent(), false);
    // Defaults are applied before the element's own attributes, so the element's own settings win
    // by coming later.
    if (host_)
      if (const std::wstring* defaults = FindDefaultAttributes(host_->Resources(), element))
        control->ApplyAttributeList(*defaults);
    for (int i = 0; i < child.GetAttributeCount(); ++i)
      control->SetAttribute(child.GetAttributeName(i), child.GetAttributeValue(i));
    // The lent host is withdrawn once the attributes are set. A control that joined a hosted tree
    // instead gets its names registered.
    if (lend) control->SetHost(nullptr, control->GetParent(), false);
    else if (control->GetHost()) control->GetHost()->RegisterNames(control);

    keep(control);
  }
  return first;
}

}  // namespace SkinUI
