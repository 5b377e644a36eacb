/*
 * Holds a control's geometry, visibility, focus and attributes, and turns each change into the
 * right follow-up. That follow-up is a layout request to the parent, an invalidation of the
 * visible part, or a new place for the cover control drawn over this one. A floating control's
 * rectangle is taken relative to its parent and turned back into a fixed place and size against
 * its float percentages, so later layouts can recompute it. Events pass the registered hooks
 * before the control's own handling, and unhandled ones bubble to the parent. Focus, invalidation
 * and notifications go through the host when there is one.
 */
#include "ui/control.h"

#include "ui/attribute_list.h"
#include "ui/control_host.h"

namespace SkinUI {

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
  // The hooks run while the control is still whole. The owned cover is deleted next, and the host
  // lets go of the control last.
  OnDestroy(this);
  if (cover_) cover_->Delete();
  if (host_) host_->ReapObjects(this);
}

void* CControlUI::GetInterface(const std::wstring& name) { return name == L"Control" ? this : nullptr; }

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

void CControlUI::SetHost(CControlHostUI* host, CControlUI* parent, bool init) {
  if (cover_) cover_->SetHost(host, this, init);
  host_ = host;
  parent_ = parent;
  // Without init, a non-null host leaves attached_ as it was, so the builder can lend the host
  // without attaching. A null host always detaches.
  if (!host) attached_ = false;
  else if (init) attached_ = true;
  if (init) Init();
}

void CControlUI::SetCover(CControlUI* cover) {
  if (cover_ == cover) return;
  // The old cover is owned, so replacing it deletes it. The new cover is initialised only when a
  // host is already there.
  if (cover_) cover_->Delete();
  cover_ = cover;
  if (cover_) {
    cover_->SetHost(host_, this, host_ != nullptr);
    if (host_) NeedUpdate();
  }
}

void CControlUI::SetText(const std::wstring& text) {
  if (text_ == text) return;
  text_ = text;
  Invalidate();
}

Rect CControlUI::GetRelativePos() const {
  if (!parent_) return item_;
  const Rect& p = parent_->GetPos();
  // With a parent at (100, 50), an item of (110, 60, 150, 80) becomes (10, 10, 50, 30).
  return {item_.left - p.left, item_.top - p.top, item_.right - p.left, item_.bottom - p.top};
}

namespace {

// The rectangle cut by every ancestor's; none when an ancestor is hidden or
// nothing is left.
std::optional<Rect> VisiblePart(const CControlUI* control, Rect rect) {
  for (const CControlUI* parent = control->GetParent(); parent; parent = parent->GetParent()) {
    // A hidden ancestor hides the whole part, even when the control's own flags say visible.
    if (!parent->IsVisible()) return std::nullopt;
    rect = Intersect(rect, parent->GetPos());
    if (rect.IsEmpty()) return std::nullopt;
  }
  return rect;
}

Rect Union(const Rect& a, const Rect& b) {
  // An empty side is ignored, so the union of an empty rectangle and R is R, not a box stretched
  // to the origin.
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

void CControlUI::SetPos(Rect rect, bool needInvalidate) {
  // A reversed rectangle collapses to zero width or height at its left or top.
  rect.right = std::max(rect.right, rect.left);
  rect.bottom = std::max(rect.bottom, rect.top);
  // On the first placement the previous rectangle is the new one, so only the new place is
  // invalidated.
  const Rect previous = item_.IsEmpty() ? rect : item_;

  if (float_ && parent_) {
    // Relative to the parent; the fixed place and size follow the
    // percentages of the parent's size.
    const Rect& p = parent_->GetPos();
    const int pw = p.Width(), ph = p.Height();
    // For example, a parent at left 100 that is 300 wide, a float left percentage of 0.5 and a
    // relative left of 160 put the item at 260. This gives fixedXY_.x = 160 - 150 = 10, which
    // SetFloatPos turns back into 160.
    item_ = {rect.left + p.left, rect.top + p.top, rect.right + p.left, rect.bottom + p.top};
    const Size size{rect.Width(), rect.Height()};
    fixedXY_.x = rect.left - static_cast<int>(floatPercent_.left * pw);
    fixedXY_.y = rect.top - static_cast<int>(floatPercent_.top * ph);
    fixedSize_.cx = size.cx - static_cast<int>((floatPercent_.right - floatPercent_.left) * pw);
    fixedSize_.cy = size.cy - static_cast<int>((floatPercent_.bottom - floatPercent_.top) * ph);
    // A rectangle narrower than the percentages alone would make leaves a fixed size of zero
    // rather than a negative one.
    fixedSize_.cx = std::max(fixedSize_.cx, 0);
    fixedSize_.cy = std::max(fixedSize_.cy, 0);
  } else {
    item_ = rect;
  }

  if (host_) {
    // The guard stops a size hook that sets the position again from running the hooks a second
    // time.
    if (!setPosGuard_) {
      setPosGuard_ = true;
      OnSize(this);
      setPosGuard_ = false;
    }
    // A placement counts as the layout, so the update flag is cleared even when no repaint is
    // asked for.
    updateNeeded_ = false;
    // The union covers both the old and the new place, so a move also repaints where the control
    // was.
    if (needInvalidate && IsVisible())
      if (const std::optional<Rect> part = VisiblePart(this, Union(previous, item_))) host_->Invalidate(*part);
  }

  if (cover_ && cover_->IsVisible()) {
    if (cover_->IsFloat()) {
      // A floating cover takes its rectangle relative to this control.
      const FloatPercent& f = cover_->GetFloatPercent();
      const Point xy = cover_->GetFixedXY();
      const int w = item_.Width(), h = item_.Height();
      // For example, a 100×40 control with cover percentages all 0, fixed place (5, 5) and fixed
      // width 20 puts the cover at relative left 5 and right 25.
      Rect over{xy.x + static_cast<int>(f.left * w), xy.y + static_cast<int>(f.top * h), 0, 0};
      over.right = over.left + cover_->GetFixedWidth() + static_cast<int>((f.right - f.left) * w);
      over.bottom = over.top + cover_->GetFixedHeight() + static_cast<int>((f.bottom - f.top) * h);
      cover_->SetPos(over, false);
    } else {
      Rect over = item_;
      const int w = std::clamp(cover_->GetFixedWidth(), cover_->GetMinWidth(), cover_->GetMaxWidth());
      const int h = std::clamp(cover_->GetFixedHeight(), cover_->GetMinHeight(), cover_->GetMaxHeight());
      // GetMaxWidth is never below the minimum, so the clamp range is valid. A resulting width of
      // 0 keeps the cover as wide as the control.
      if (w > 0) over.right = over.left + w;
      if (h > 0) over.bottom = over.top + h;
      cover_->SetPos(over, false);
    }
  }
}

void CControlUI::Move(Size offset, bool needInvalidate) {
  Rect moved = item_;
  moved.left += offset.cx, moved.right += offset.cx;
  moved.top += offset.cy, moved.bottom += offset.cy;
  if (float_ && parent_) {
    const Rect& p = parent_->GetPos();
    // SetPos takes a floating control's rectangle relative to its parent, so the moved absolute
    // rectangle is converted back first.
    moved = {moved.left - p.left, moved.top - p.top, moved.right - p.left, moved.bottom - p.top};
  }
  SetPos(moved, needInvalidate);
}

void CControlUI::SetPadding(const Rect& padding) {
  if (padding_ == padding) return;
  padding_ = padding;
  NeedParentUpdate();
}

void CControlUI::SetFixedXY(Point xy) {
  if (fixedXY_ == xy) return;
  fixedXY_ = xy;
  NeedParentUpdate();
}

void CControlUI::SetFloatPercent(const FloatPercent& percent) {
  if (floatPercent_ == percent) return;
  floatPercent_ = percent;
  NeedParentUpdate();
}

namespace {
// Sizes ignore negative values; a change asks the parent for a new layout.
bool ChangeSize(int& field, int value) {
  // A negative value, or the current one, changes nothing and asks for no layout.
  if (value < 0 || field == value) return false;
  field = value;
  return true;
}
}  // namespace

void CControlUI::SetFixedWidth(int width) {
  if (ChangeSize(fixedSize_.cx, width)) NeedParentUpdate();
}
void CControlUI::SetFixedHeight(int height) {
  if (ChangeSize(fixedSize_.cy, height)) NeedParentUpdate();
}
void CControlUI::SetMinWidth(int width) {
  if (ChangeSize(minSize_.cx, width)) NeedParentUpdate();
}
void CControlUI::SetMaxWidth(int width) {
  if (ChangeSize(maxSize_.cx, width)) NeedParentUpdate();
}
void CControlUI::SetMinHeight(int height) {
  if (ChangeSize(minSize_.cy, height)) NeedParentUpdate();
}
void CControlUI::SetMaxHeight(int height) {
  if (ChangeSize(maxSize_.cy, height)) NeedParentUpdate();
}

void CControlUI::SetToolTip(const std::wstring& text) {
  std::wstring tip = text;
  // The search resumes two characters after the match, past the inserted "\r\n", so "a<n>b<n>"
  // becomes "a\r\nb\r\n".
  for (size_t at = tip.find(L"<n>"); at != std::wstring::npos; at = tip.find(L"<n>", at + 2))
    tip.replace(at, 3, L"\r\n");
  tooltip_ = tip;
}

void CControlUI::SetVirtualWnd(const std::wstring& name) {
  virtualWnd_ = name;
  if (host_) host_->UseVirtualWindows();
}

void CControlUI::SetVisible(bool visible) {
  if (visible_ == visible) return;
  const bool wasVisible = IsVisible();
  visible_ = visible;
  if (!visible) {
    // Hiding clears the focus flag, and takes the host's focus away when this control holds it.
    focused_ = false;
    if (host_ && host_->GetFocus() == this) host_->SetFocus(nullptr);
  }
  // The parent is asked for a layout only when the combined visibility changes. Hiding a control
  // whose parent already hid it asks for nothing.
  if (IsVisible() != wasVisible) NeedParentUpdate();
  if (cover_) cover_->SetInternVisible(IsVisible());
}

void CControlUI::SetInternVisible(bool visible) {
  internVisible_ = visible;
  // Unlike SetVisible, this neither returns early on an unchanged value nor asks for a layout.
  if (!visible && host_ && host_->GetFocus() == this) host_->SetFocus(nullptr);
  if (cover_) cover_->SetInternVisible(IsVisible());
}

void CControlUI::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
}

void CControlUI::SetFocus() {
  if (host_) host_->SetFocus(this);
}

void CControlUI::SetFloat(bool floating) {
  if (float_ == floating) return;
  float_ = floating;
  NeedParentUpdate();
}

CControlUI* CControlUI::FindControl(const FindControlProc& proc, void* data, uint32_t flags) {
  if ((flags & kFindVisible) && !IsVisible()) return nullptr;
  if ((flags & kFindEnabled) && !IsEnabled()) return nullptr;
  if ((flags & kFindHitTest) && (!mouseEnabled_ || !Contains(item_, *static_cast<Point*>(data)))) return nullptr;
  // Under kFindUpdateTest the visitor runs twice. A control it accepts is skipped; otherwise its
  // second answer is returned.
  if ((flags & kFindUpdateTest) && proc(this, data)) return nullptr;
  return proc(this, data);
}

void CControlUI::Init() {
  OnInit(this);
  DoInit();
}

void CControlUI::Event(TEvent& event) {
  // DoEvent runs only when every registered event hook answers true.
  if (OnEvent(event)) DoEvent(event);
}

void CControlUI::DoEvent(TEvent& event) {
  switch (event.type) {
    case kEventSetCursor:
      if (host_ && host_->GetWindow()) host_->GetWindow()->SetCursor(CursorShape::Arrow);
      return;
    case kEventSetFocus:
      focused_ = true;
      Invalidate();
      return;
    case kEventKillFocus:
      focused_ = false;
      Invalidate();
      return;
    case kEventTimer:
      if (host_) host_->SendNotify(this, L"timer", event.wParam, event.lParam);
      return;
    case kEventContextMenu:
      // The menu notification goes out only for a control with the context menu turned on.
      if (menu_ && host_) host_->SendNotify(this, L"menu", event.wParam, event.lParam);
      return;
    default:
      // Event types not handled here go to the parent's DoEvent, and so up the tree.
      if (parent_) parent_->DoEvent(event);
  }
}

void CControlUI::ApplyAttributeList(const std::wstring& list) {
  for (const auto& [name, value] : ParseAttributeList(list)) SetAttribute(name, value);
}

std::wstring CControlUI::GetCustomAttribute(const std::wstring& name) const {
  const auto found = custom_.find(name);
  return found == custom_.end() ? std::wstring() : found->second;
}

void CControlUI::AddCustomAttribute(const std::wstring& name, const std::wstring& value) {
  // Empty names and empty values are not stored, and a missing name reads back as an empty string.
  if (name.empty() || value.empty()) return;
  custom_.emplace(name, value);  // a name keeps its first value
}

Size CControlUI::EstimateSize(Size) { return fixedSize_; }

void CControlUI::Invalidate() {
  // A hidden control, or one without a host, invalidates nothing.
  if (!IsVisible() || !host_) return;
  if (const std::optional<Rect> part = VisiblePart(this, item_); part && !part->IsEmpty()) host_->Invalidate(*part);
}

void CControlUI::NeedUpdate() {
  // A hidden control neither sets its update flag nor invalidates.
  if (!IsVisible()) return;
  updateNeeded_ = true;
  Invalidate();
  if (host_) host_->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
  if (parent_) {
    parent_->NeedUpdate();
    parent_->Invalidate();
  } else {
    // A control without a parent asks for its own layout instead. In both cases the host is told.
    NeedUpdate();
  }
  if (host_) host_->NeedUpdate();
}

}  // namespace SkinUI
