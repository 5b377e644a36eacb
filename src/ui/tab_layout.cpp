/*
 * Keeps one selected child page of a container visible and the others hidden. Each list override
 * first lets CContainerUI change the children, then moves current_ so it still points at the same
 * page, or at page 0 when the selected page is removed. SetPos sizes only that page.
 */
#include "ui/tab_layout.h"

#include <algorithm>

#include "ui/control_host.h"
#include "ui/value_syntax.h"

namespace SkinUI {

void* CTabLayoutUI::GetInterface(const std::wstring& name) {
  return name == L"TabLayout" ? this : CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
  if (!CContainerUI::AddAt(control, index)) return false;
  // The child's own flag: a tab layout filled while hidden still chooses.
  if (current_ == -1 && control->IsSelfVisible()) {
    current_ = index;
  } else {
    // Inserting at or before the selected page shifts it on: selected 2, insert at 1, selected 3.
    // A hidden child added while nothing is selected leaves current_ at -1.
    if (current_ != -1 && index <= current_) ++current_;
    control->SetVisible(false);
  }
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool keepAlive) {
  const int index = GetItemIndex(control);
  return index >= 0 && RemoveAt(index, keepAlive);
}

bool CTabLayoutUI::RemoveAt(int index, bool keepAlive) {
  if (!GetItemAt(index)) return false;
  // Taken before the removal, since removing shifts the later indexes.
  const bool wasSelected = index == current_;
  if (!CContainerUI::RemoveAt(index, keepAlive)) return false;
  if (wasSelected) {
    if (GetCount() > 0) {
      // The first remaining page becomes the selection and is shown; the others are already
      // hidden.
      current_ = 0;
      GetItemAt(0)->SetVisible(true);
    } else {
      current_ = -1;
    }
    NeedParentUpdate();
  } else if (index < current_) {
    --current_;
  }
  return true;
}

void CTabLayoutUI::RemoveAll() {
  current_ = -1;
  CContainerUI::RemoveAll();
  NeedParentUpdate();
}

bool CTabLayoutUI::SelectItem(int index, bool notify) {
  if (index < 0 || index >= GetCount()) return false;
  // Reselecting the current page changes nothing and sends no notification.
  if (index == current_) return true;
  const int old = current_;
  current_ = index;
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* page = GetItemAt(i);
    if (i == index) {
      page->SetVisible(true);
      if (IsAttached()) page->SetFocus();
    } else {
      page->SetVisible(false);
    }
  }
  NeedParentUpdate();
  // A page chosen in the markup moves no focus and tells nobody.
  if (IsAttached()) {
    host_->SetNextTabControl();
    // old is -1 when no page was selected before.
    if (notify) host_->SendNotify(this, L"tabselect", static_cast<uintptr_t>(index), old);
  }
  return true;
}

void CTabLayoutUI::SetPos(Rect rect, bool needInvalidate) {
  CControlUI::SetPos(rect, needInvalidate);
  const Rect inner = GetInnerRect();
  for (CControlUI* page : PlaceFloatingChildren()) {
    // Only the selected page is placed here; hidden pages are skipped.
    if (page != GetItemAt(current_)) continue;
    const Rect& p = page->GetPadding();
    const int width = std::max(0, inner.Width() - p.left - p.right);
    const int height = std::max(0, inner.Height() - p.top - p.bottom);
    Size size = page->EstimateSize({width, height});
    // An estimate of 0 fills the room inside the page's padding; the minimum then wins over the
    // maximum.
    if (size.cx == 0) size.cx = width;
    if (size.cy == 0) size.cy = height;
    size.cx = std::max(page->GetMinWidth(), std::min(size.cx, page->GetMaxWidth()));
    size.cy = std::max(page->GetMinHeight(), std::min(size.cy, page->GetMaxHeight()));
    const int left = inner.left + p.left, top = inner.top + p.top;
    page->SetPos({left, top, left + size.cx, top + size.cy}, false);
  }
}

void CTabLayoutUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  // An index with no page yet fails SelectItem's range check and is ignored; the attribute also
  // goes on to the container.
  if (name == L"selectedid") SelectItem(ParseInteger(value.c_str()));
  CContainerUI::SetAttribute(name, value);
}

}  // namespace SkinUI
