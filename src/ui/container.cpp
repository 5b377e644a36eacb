/*
 * Keeps an ordered list of child controls and drives each of them from the container's own steps.
 * Adding a child attaches it to the host and parent. Removing one either destroys it (at once, or
 * through the host's delayed cleanup) or detaches it and hands it back. Host, visibility, position
 * and moves are passed down to the children. Floating children are placed by their percentages
 * against the item rectangle, and the rest get the inner rectangle. Hit-testing and painting walk
 * the same list, and the inset band is open only to floating children.
 */
#include "ui/container.h"

#include "ui/control_host.h"
#include "ui/value_syntax.h"

namespace SkinUI {

CContainerUI::~CContainerUI() {
  // The children go first, while this container is still whole: each one
  // leaves the host's slots before its parent does.
  std::vector<CControlUI*> items;
  // Swapping the list out first leaves items_ empty while the children are deleted, so nothing
  // reached from a child's destruction walks them again. With autoDestroy_ off the children are
  // only dropped, not deleted.
  items.swap(items_);
  if (autoDestroy_)
    for (CControlUI* child : items) child->Delete();
}

void* CContainerUI::GetInterface(const std::wstring& name) {
  if (name == L"IContainer") return static_cast<IContainerUI*>(this);
  if (name == L"Container") return static_cast<CContainerUI*>(this);
  return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
  // Out-of-range indexes answer null instead of indexing, including -1 from GetItemIndex and
  // GetCount itself.
  return index < 0 || index >= GetCount() ? nullptr : items_[static_cast<size_t>(index)];
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == control) return static_cast<int>(i);
  return -1;
}

bool CContainerUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CContainerUI::AddAt(CControlUI* control, int index) {
  // index may equal GetCount, which appends. A null control or any other index is refused and
  // nothing changes.
  if (!control || index < 0 || index > GetCount()) return false;
  if (host_) host_->InitControls(control, this);
  else control->SetParentOnly(this);
  // A child added to a hidden container is hidden through its intern flag. Its own visible flag is
  // kept for when the container is shown again.
  if (!IsVisible()) control->SetInternVisible(false);
  items_.insert(items_.begin() + index, control);
  NeedUpdate();
  return true;
}

bool CContainerUI::Remove(CControlUI* control, bool keepAlive) {
  const int index = GetItemIndex(control);
  return index >= 0 && RemoveAt(index, keepAlive);
}

bool CContainerUI::RemoveAt(int index, bool keepAlive) {
  CControlUI* control = GetItemAt(index);
  if (!control) return false;
  // The child leaves the list before anything else, so the destruction or detachment below never
  // finds it among items_.
  items_.erase(items_.begin() + index);
  NeedUpdate();
  // With autoDestroy_ off the child is detached rather than destroyed, even when keepAlive is
  // false.
  if (!keepAlive && autoDestroy_) {
    DestroyChild(control);
  } else {
    // Kept by the caller: out of the tree and the host from now on.
    if (host_) host_->ReapTree(control);
    control->SetHost(nullptr, nullptr, false);
  }
  return true;
}

void CContainerUI::RemoveAll() {
  std::vector<CControlUI*> items;
  // As in the destructor, the list is emptied before any child is destroyed or detached. A single
  // NeedUpdate follows all of them.
  items.swap(items_);
  for (CControlUI* child : items) {
    if (autoDestroy_) {
      DestroyChild(child);
    } else {
      if (host_) host_->ReapTree(child);
      child->SetHost(nullptr, nullptr, false);
    }
  }
  NeedUpdate();
}

void CContainerUI::DestroyChild(CControlUI* control) {
  // Deferred only when delayed destruction is on and a host exists. A container without a host
  // deletes at once.
  if (delayedDestroy_ && host_) host_->AddDelayedCleanup(control);
  else control->Delete();
}

void CContainerUI::SetInset(const Rect& inset) {
  inset_ = inset;
  NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
  childPadding_ = padding;
  NeedUpdate();
}

void CContainerUI::SetChildAlign(int align) {
  childAlign_ = align;
  NeedUpdate();
}

void CContainerUI::SetChildVAlign(int align) {
  childVAlign_ = align;
  NeedUpdate();
}

Rect CContainerUI::GetInnerRect() const {
  // For an item rectangle of (0, 0, 100, 50) and an inset of 5 on every side, the result is (5, 5,
  // 95, 45).
  return {item_.left + inset_.left, item_.top + inset_.top, item_.right - inset_.right,
          item_.bottom - inset_.bottom};
}

void CContainerUI::SetHost(CControlHostUI* host, CControlUI* parent, bool init) {
  // Children always get this container as their parent, whatever parent the container itself
  // receives. They are handled before the container's own base step.
  for (CControlUI* child : items_) child->SetHost(host, this, init);
  CControlUI::SetHost(host, parent, init);
}

void CContainerUI::SetVisible(bool visible) {
  // Only the own flag is compared here. The children then follow IsVisible, which also counts the
  // flag set by the container's parent.
  if (visible_ == visible) return;
  CControlUI::SetVisible(visible);
  for (CControlUI* child : items_) child->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool visible) {
  CControlUI::SetInternVisible(visible);
  // There is no early return, so the combined flag is pushed to every child on each call.
  for (CControlUI* child : items_) child->SetInternVisible(IsVisible());
}

void CContainerUI::SetPos(Rect rect, bool needInvalidate) {
  CControlUI::SetPos(rect, needInvalidate);
  const Rect inner = GetInnerRect();
  // Laid-out children start at the inner rectangle's top-left and take its size clamped to their
  // limits. With an inner width of 200 and a maximum width of 120, a child gets the left 120.
  for (CControlUI* child : PlaceFloatingChildren()) {
    Rect place = inner;
    place.right = place.left + std::clamp(inner.Width(), child->GetMinWidth(), child->GetMaxWidth());
    place.bottom = place.top + std::clamp(inner.Height(), child->GetMinHeight(), child->GetMaxHeight());
    child->SetPos(place, false);
  }
}

std::vector<CControlUI*> CContainerUI::PlaceFloatingChildren() {
  std::vector<CControlUI*> laidOut;
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI* child = items_[static_cast<size_t>(i)];
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) SetFloatPos(i);
    else laidOut.push_back(child);
  }
  return laidOut;
}

void CContainerUI::Move(Size offset, bool needInvalidate) {
  CControlUI::Move(offset, needInvalidate);
  // Hidden children are not moved, and the children move without invalidating.
  for (CControlUI* child : items_)
    if (child->IsVisible()) child->Move(offset, false);
}

void CContainerUI::SetFloatPos(int index) {
  CControlUI* child = GetItemAt(index);
  if (!child || !child->IsVisible() || !child->IsFloat()) return;
  const Size size{item_.Width(), item_.Height()};
  const CControlUI::FloatPercent& f = child->GetFloatPercent();
  const Point xy = child->GetFixedXY();
  // The place is relative to this container, because the child's SetPos adds the parent's origin
  // for a floating child. For example, a 200×100 container with float percentages left 0.5 and
  // right 0.5, fixed place (10, 0) and fixed width 40 gives left 10 + 100 = 110 and right 110 + 40
  // + 0 = 150.
  Rect relative{xy.x + static_cast<int>(f.left * size.cx), xy.y + static_cast<int>(f.top * size.cy), 0, 0};
  relative.right = relative.left + child->GetFixedWidth() + static_cast<int>((f.right - f.left) * size.cx);
  relative.bottom = relative.top + child->GetFixedHeight() + static_cast<int>((f.bottom - f.top) * size.cy);
  child->SetPos(relative, false);  // a floating child takes it relative to this container
}

void CContainerUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (name == L"inset") {
    SetInset(ParseRect(value.c_str()));
  } else if (name == L"childpadding") {
    SetChildPadding(ParseInteger(value.c_str()));
  } else if (name == L"childalign") {
    // An unknown alignment word leaves the current alignment unchanged.
    if (value == L"left") SetChildAlign(kAlignLeft);
    else if (value == L"center") SetChildAlign(kAlignCenter);
    else if (value == L"right") SetChildAlign(kAlignRight);
  } else if (name == L"childvalign") {
    if (value == L"top") SetChildVAlign(kAlignTop);
    else if (value == L"vcenter") SetChildVAlign(kAlignVCenter);
    else if (value == L"bottom") SetChildVAlign(kAlignBottom);
  } else if (name == L"mousechild") {
    SetMouseChildEnabled(ParseBoolean(value));
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

CControlUI* CContainerUI::FindControl(const FindControlProc& proc, void* data, uint32_t flags) {
  if ((flags & kFindVisible) && !IsVisible()) return nullptr;
  if ((flags & kFindEnabled) && !IsEnabled()) return nullptr;
  const bool hitTest = (flags & kFindHitTest) != 0;
  if (hitTest) {
    // For a hit test, data points to a Point. A point outside the item rectangle rejects the whole
    // subtree.
    if (!Contains(item_, *static_cast<Point*>(data))) return nullptr;
    // With mouseChild_ off the children are never tested, and only the container itself can be
    // hit.
    if (!mouseChild_) return IsMouseEnabled() ? CControlUI::FindControl(proc, data, flags) : nullptr;
  }
  if (flags & kFindMeFirst)
    if (CControlUI* found = CControlUI::FindControl(proc, data, flags)) return found;

  const Rect inner = GetInnerRect();
  // A child's answer is kept unless it comes from a non-floating child hit in the inset band
  // between the item and inner rectangles.
  const auto visit = [&](CControlUI* child) -> CControlUI* {
    CControlUI* found = child->FindControl(proc, data, flags);
    if (!found) return nullptr;
    // A hit outside the inner rectangle counts only for a floating child.
    if (hitTest && !child->IsFloat() && !Contains(inner, *static_cast<Point*>(data))) return nullptr;
    return found;
  };
  // A copy: a visitor may change the tree.
  const std::vector<CControlUI*> items = items_;
  if (flags & kFindTopFirst) {
    // kFindTopFirst walks from the last child, the one painted on top, to the first.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (CControlUI* found = visit(*it)) return found;
  } else {
    for (CControlUI* child : items)
      if (CControlUI* found = visit(child)) return found;
  }
  // Without kFindMeFirst the container is tried after its children. In a hit test it is tried only
  // when it takes the mouse.
  if (!(flags & kFindMeFirst) && (!hitTest || IsMouseEnabled())) return CControlUI::FindControl(proc, data, flags);
  return nullptr;
}

bool CContainerUI::DoPaint(Surface& surface, const Rect& paint, CControlUI* stop) {
  const Rect own = Intersect(paint, item_);
  // No part of this container lies in the paint rectangle, so nothing is drawn, and true lets
  // painting go on with the siblings.
  if (own.IsEmpty()) return true;
  {
    const ScopedClip clip(surface, own);
    // The clip to the container's own part ends at the closing brace, before the children set
    // their own clips.
    if (!CControlUI::DoPaint(surface, paint, stop)) return false;
  }
  if (items_.empty()) return true;
  const Rect inner = Intersect(GetInnerRect(), own);
  for (CControlUI* child : items_) {
    // Reaching stop ends painting before that child is drawn, and the false answer stops every
    // caller up the tree.
    if (child == stop) return false;
    if (!child->IsVisible()) continue;
    // Children outside the paint rectangle are skipped without setting a clip.
    if (Intersect(paint, child->GetPos()).IsEmpty()) continue;
    // A floating child is clipped to this container, the others to its inside.
    const ScopedClip clip(surface, child->IsFloat() ? own : inner);
    if (!child->Paint(surface, paint, stop)) return false;
  }
  return true;
}

}  // namespace SkinUI
