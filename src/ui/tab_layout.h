// A container that shows one child page at a time.
#pragma once
#include "ui/container.h"

namespace SkinUI {

class CTabLayoutUI : public CContainerUI {
 public:
  std::wstring GetClass() const override { return L"TabLayout"; }
  void* GetInterface(const std::wstring& name) override;

  // The first visible child added while nothing is selected becomes the
  // page; every other child added is hidden.
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool keepAlive = false) override;
  bool RemoveAt(int index, bool keepAlive = false) override;
  void RemoveAll() override;

  int GetCurSel() const { return current_; }
  // Shows the page, hides the others, moves focus on and, when asked, sends
  // "tabselect" (new index, old index). False for an index out of range.
  bool SelectItem(int index, bool notify = true);

  void SetPos(Rect rect, bool needInvalidate = true) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;

 private:
  int current_ = -1;
};

}  // namespace SkinUI
