// Turns a layout document into a tree of controls: the document-level
// declarations and window attributes go to the host, every other element
// becomes a control (children first, then the element's own attributes).
#pragma once
#include <string>

#include "ui/layout_markup.h"

namespace SkinUI {

class CControlUI;
class CControlHostUI;

// Window classes create the controls the toolkit does not know.
class IDialogBuilderCallback {
 public:
  virtual CControlUI* CreateControl(const std::wstring& element) = 0;

 protected:
  ~IDialogBuilderCallback() = default;
};

// The control the toolkit makes for an element name (letter case ignored);
// null for a name it does not know.
CControlUI* CreateStandardControl(const std::wstring& element);

class CLayoutBuilder {
 public:
  // Includes nested deeper than this build nothing more.
  static constexpr int kMaxIncludeDepth = 8;

  // `layout`: a skin file name, or the document itself when it starts with
  // "<". A non-empty `resourceType` names a layout stored as a resource of
  // that type (not used by this program). Returns the first control made at
  // the top level (the others are added to `parent`, or destroyed without
  // one), or null when the document does not load or a parent cannot hold
  // children.
  CControlUI* Create(const std::wstring& layout, const std::wstring& resourceType = L"",
                     IDialogBuilderCallback* callback = nullptr, CControlHostUI* host = nullptr,
                     CControlUI* parent = nullptr);

  const CLayoutMarkup& Markup() const { return markup_; }
  // The document loaded but could not be built (a parent that holds no
  // children); nothing of it was kept.
  bool Failed() const { return failed_; }

 private:
  CControlUI* Build(const CLayoutMarkupNode& root, CControlUI* parent, bool& failed);
  CControlUI* MakeControl(const std::wstring& element) const;

  CLayoutMarkup markup_;
  IDialogBuilderCallback* callback_ = nullptr;
  CControlHostUI* host_ = nullptr;
  int includeDepth_ = 0;
  bool failed_ = false;
};

}  // namespace SkinUI
