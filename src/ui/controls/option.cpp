/*
 * Implements two-state buttons: grouped options act as one choice among the options sharing a
 * group name in a host, ungrouped ones toggle on each activation. Membership lives in the host's
 * option-group table, and groupHost_ remembers which host lists this option so the destructor,
 * SetGroup and a move to another host can remove it again; OnLeaveHost clears it once the host has
 * dropped the entry. Activate sends "click" first and then changes the selection, which silently
 * deselects the other members and may send "selectchanged". Painting puts selected images or
 * colours over the button's own look and never shows the pushed state.
 */
#include "ui/controls/option.h"

#include <optional>

#include "ui/control_host.h"
#include "ui/render/shapes.h"
#include "ui/value_syntax.h"

namespace SkinUI {

COptionUI::~COptionUI() {
  // Removes this option from the host table that still points at it, so later selections in the
  // group do not reach a destroyed control.
  if (groupHost_ && !group_.empty()) groupHost_->RemoveOptionGroup(group_, this);
}

void* COptionUI::GetInterface(const std::wstring& name) {
  return name == L"Option" ? this : CButtonUI::GetInterface(name);
}

// A check box answers to "CheckBox" and still to "Option", so group code treats it as an option.
void* CCheckBoxUI::GetInterface(const std::wstring& name) {
  return name == L"CheckBox" ? this : COptionUI::GetInterface(name);
}

void COptionUI::SetHost(CControlHostUI* host, CControlUI* parent, bool init) {
  CButtonUI::SetHost(host, parent, init);
  // Joins only on the initialising pass and only once a host is set.
  if (init && host_) JoinGroup(host_);
}

// The option stays in the group of the host it joined while the builder
// lends it the host, so options built later deselect it.
void COptionUI::JoinGroup(CControlHostUI* host) {
  // An option without a group is never listed in any host table.
  if (group_.empty()) return;
  // Leaves the table of a previous host before joining the new one, so no two hosts list it.
  if (groupHost_ && groupHost_ != host) groupHost_->RemoveOptionGroup(group_, this);
  groupHost_ = host;
  groupHost_->AddOptionGroup(group_, this);
}

void COptionUI::SetGroup(const std::wstring& group) {
  if (group == group_) return;
  // The old entry is removed under the old name before the name changes, because removal is looked
  // up by group name.
  if (groupHost_ && !group_.empty()) groupHost_->RemoveOptionGroup(group_, this);
  groupHost_ = nullptr;
  group_ = group;
  if (host_) JoinGroup(host_);
  Selected(selected_, false);
}

void COptionUI::Selected(bool selected, bool notify) {
  if (selected_ == selected) return;
  selected_ = selected;
  // The selected flag in state_ follows selected_ so the button painting sees it.
  if (selected_) state_ |= kStateSelected;
  else state_ &= ~kStateSelected;
  bool tell = notify;
  if (host_ && !group_.empty()) {
    // In a group only becoming selected is reported; being deselected by a sibling sends nothing.
    tell = notify && selected_;
    if (selected_)
      if (const std::vector<CControlUI*>* group = host_->GetOptionGroup(group_)) {
        // Iterates a copy because the members' own Selected calls run while the loop is active and
        // the host's list could change under it.
        const std::vector<CControlUI*> members = *group;
        for (CControlUI* member : members)
          if (member != this)
            if (auto* option = static_cast<COptionUI*>(member->GetInterface(L"Option"))) option->Selected(false, false);
      }
  }
  Invalidate();
  // The last thing (the receiver may destroy the option), and only from a
  // tree the window has attached: "selected" in the markup tells nobody.
  if (tell && IsAttached()) host_->SendNotify(this, L"selectchanged");
}

bool COptionUI::Activate() {
  // A refused activation leaves the selection unchanged.
  if (!CControlUI::Activate()) return false;
  // After the "click", whose receiver may destroy the option.
  std::optional<CControlHostUI::Watch> alive;
  // The watch is set up before the notice so the code can tell afterwards whether the option still
  // exists.
  if (host_) alive.emplace(*host_, this);
  if (IsAttached()) host_->SendNotify(this, L"click");
  // When the watch's control has been cleared the option is gone, and no member may be touched.
  if (alive && !alive->control) return true;
  // Activating a grouped option only ever selects it, so clicking a selected radio keeps it
  // selected; an ungrouped one toggles.
  if (!group_.empty()) Selected(true);
  else Selected(!selected_);
  return true;
}

uint32_t COptionUI::ShownState() const {
  uint32_t state = state_;
  // Captured but no longer pushed means the pointer was dragged off while held, so the hot look is
  // dropped as well.
  if ((state & kStateCaptured) && !(state & kStatePushed)) state &= ~kStateHot;  // dragged out
  // Pushed and captured are never shown, so a pressed option looks hot rather than pressed.
  return state & ~(kStatePushed | kStateCaptured);
}

void COptionUI::OnLeaveHost() {
  // The host forgot this option's group entry.
  groupHost_ = nullptr;
  CButtonUI::OnLeaveHost();
}

void COptionUI::SetEnabled(bool enabled) {
  CButtonUI::SetEnabled(enabled);
  // A disabled option keeps only its selected flag, dropping any hot, pushed or captured bits left
  // from before.
  if (!IsEnabled()) state_ = selected_ ? kStateSelected : 0;
}

void COptionUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  const wchar_t* text = value.c_str();
  // The group is applied as soon as it is read, so the option joins its host's table if one is
  // already set.
  if (name == L"group") SetGroup(value);
  else if (name == L"selected") Selected(value == L"true");
  else if (name == L"selectedimage") SetImage(selectedImage_, value);
  else if (name == L"selectedhotimage") SetImage(selectedHotImage_, value);
  else if (name == L"foreimage") SetImage(optionForeImage_, value);
  else if (name == L"selectedbkcolor") selectedBkColor_ = ParseColor(text);
  else if (name == L"selectedtextcolor") selectedTextColor_ = ParseColor(text);
  else CButtonUI::SetAttribute(name, value);
}

// Unselected options paint like the button; selected ones use the selected images or colour, with
// the fore image over either.
void COptionUI::PaintStatusImage(Surface& surface, const Rect& paint) {
  // An option never shows its pushed look (and is hot only with the pointer
  // over it).
  const uint32_t state = ShownState();
  if (!selected_) {
    PaintButtonStatus(surface, paint, state);
    return;
  }
  // Hot and selected tries the selected-hot image first; if that is unavailable, or the option is
  // not hot, the selected image is tried, and only when it is unavailable too does the colour or
  // button look apply.
  if (!((state & kStateHot) && DrawImage(surface, selectedHotImage_, paint) != ImageDraw::Unavailable) &&
      DrawImage(surface, selectedImage_, paint) == ImageDraw::Unavailable) {
    // The selected colour is clipped to the item and the paint area; colour 0 means none and falls
    // back to the button's look.
    if (selectedBkColor_ != 0) FillColor(surface, Intersect(item_, paint), selectedBkColor_);
    else PaintButtonStatus(surface, paint, state);
  }
  // Drawn in every case, over whichever background was chosen above.
  DrawImage(surface, optionForeImage_, paint);
}

void COptionUI::PaintText(Surface& surface, const Rect&) {
  FillDefaultColors();
  if (text_.empty()) return;
  Color color;
  // Unselected text follows the button's state colours, computed from the shown state so pushed
  // never applies.
  if (!selected_) color = ButtonTextColor(ShownState());
  else if (!IsEnabled()) color = disabledTextColor_;
  else color = selectedTextColor_ ? selectedTextColor_ : textColor_;
  DrawText(surface, TextRect(), text_, color, textStyle_);
}

}  // namespace SkinUI
