/*
 * Turns pointer and key events into a set of state bits in state_ (hot, pushed, captured, focused,
 * disabled) and paints from them. DoEvent sets and clears the bits and invalidates. The base's
 * DoPaint then calls PaintStatusImage before PaintText, which read the bits to choose a background
 * colour, a state image with the normal image as fallback, a fore image and a text colour.
 * Activate sends "click" through the host, either after a captured press is released over the
 * button or on Space and Enter. SetAttribute maps skin attribute names onto those images and
 * colours.
 */
#include "ui/controls/button.h"

#include "ui/control_host.h"
#include "ui/render/shapes.h"
#include "ui/value_syntax.h"

namespace SkinUI {

// By default the text is centred on both axes and kept to a single line.
CButtonUI::CButtonUI() { textStyle_ = kTextCenter | kTextVCenter | kTextSingleLine; }

void* CButtonUI::GetInterface(const std::wstring& name) {
  return name == L"Button" ? this : CLabelUI::GetInterface(name);
}

uint32_t CButtonUI::GetControlFlags() const {
  // It is a tab stop only while keyboard-enabled, and it asks for the cursor only while enabled.
  return (IsKeyboardEnabled() ? kControlTabStop : 0) | (IsEnabled() ? kControlSetCursor : 0);
}

bool CButtonUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (IsAttached()) host_->SendNotify(this, L"click");  // the last thing: the receiver may destroy it
  return true;
}

void CButtonUI::SetEnabled(bool enabled) {
  CControlUI::SetEnabled(enabled);
  // Disabling clears every bit, captured included, so a button disabled while pressed does not
  // click on the later release.
  if (!IsEnabled()) state_ = 0;
}

void CButtonUI::DoEvent(TEvent& event) {
  // Event types from kEventMouseMove through kEventScrollWheel count as mouse events. With the
  // mouse disabled they go to the parent, or to the label's handler when there is no parent.
  if (!IsMouseEnabled() && event.type >= kEventMouseMove && event.type <= kEventScrollWheel) {
    if (parent_) parent_->DoEvent(event);
    else CLabelUI::DoEvent(event);
    return;
  }
  // This is computed for every event from event.mouse, but only the mouse cases read it.
  const bool inside = Contains(item_, event.mouse);
  switch (event.type) {
    case kEventSetFocus:
    case kEventKillFocus:
      Invalidate();
      break;  // the base keeps the focused flag
    case kEventKeyDown:
      // A key press clicks at once on key down and returns without reaching the label's handler.
      if (IsKeyboardEnabled() && IsEnabled() && (event.key == Vk::kSpace || event.key == Vk::kReturn)) Activate();
      return;
    case kEventButtonDown:
    case kEventDoubleClick:
      if (inside && IsEnabled()) {
        // Captured keeps the button tracking the pointer after it leaves, so that a release
        // outside is still seen and clears the press. A double click counts as another press.
        state_ |= kStatePushed | kStateCaptured;
        Invalidate();
      }
      return;
    case kEventMouseMove:
      // While captured, the pushed bit follows the pointer: dragging out clears it and the normal
      // look returns, and dragging back sets it again.
      if (state_ & kStateCaptured) {
        if (inside) state_ |= kStatePushed;
        else state_ &= ~kStatePushed;
        Invalidate();
      }
      return;
    case kEventButtonUp:
      if (state_ & kStateCaptured) {
        // Settled before the click: its receiver may destroy the button.
        state_ &= ~(kStatePushed | kStateCaptured);
        Invalidate();
        // A press inside followed by a release outside gives no click.
        if (inside && IsEnabled()) Activate();
      }
      return;
    case kEventContextMenu:
      // The raw wParam and lParam are passed on, and only when the control uses a context menu.
      if (IsContextMenuUsed() && host_) host_->SendNotify(this, L"menu", event.wParam, event.lParam);
      return;
    case kEventMouseEnter:
      // The hot bit is set once, so repeated enter events do not send mouseenter again.
      if (inside && IsEnabled() && !(state_ & kStateHot)) {
        state_ |= kStateHot;
        Invalidate();
        if (host_) host_->SendNotify(this, L"mouseenter", event.wParam, event.lParam);
      }
      return;
    case kEventMouseLeave:
      if (inside) {
        // Still over the button (a control inside it took the pointer): wait
        // for the pointer to really leave.
        if (host_) host_->AddMouseLeaveNeeded(this);
        return;
      }
      if (host_) host_->RemoveMouseLeaveNeeded(this);
      // Only a hot button reports mouseleave, so each mouseenter gets at most one matching
      // mouseleave.
      if (IsEnabled() && (state_ & kStateHot)) {
        state_ &= ~kStateHot;
        Invalidate();
        if (host_) host_->SendNotify(this, L"mouseleave", event.wParam, event.lParam);
      }
      return;
    case kEventSetCursor:
      if (host_ && host_->GetWindow()) host_->GetWindow()->SetCursor(CursorShape::Hand);
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

Size CButtonUI::EstimateSize(Size available) {
  // With no fixed height, the width is the fixed width and the height is the font height plus 8 (a
  // 16-pixel font gives 24). The available size is ignored.
  if (fixedSize_.cy == 0) return {fixedSize_.cx, FontHeight() + 8};
  return CControlUI::EstimateSize(available);
}

void CButtonUI::SetImage(ImageDescriptionState& image, const std::wstring& description) {
  // An unchanged description with a loaded image causes no repaint. The same description whose
  // image is not loaded is set again.
  if (description == image.Text() && image.Image()) return;
  image.SetText(description);
  Invalidate();
}

void CButtonUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  const wchar_t* text = value.c_str();
  if (name == L"normalimage") SetImage(normalImage_, value);
  else if (name == L"hotimage") SetImage(hotImage_, value);
  else if (name == L"pushedimage") SetImage(pushedImage_, value);
  else if (name == L"focusedimage") SetImage(focusedImage_, value);
  else if (name == L"disabledimage") SetImage(disabledImage_, value);
  else if (name == L"foreimage") SetImage(foreImage_, value);
  else if (name == L"hotforeimage") SetImage(hotForeImage_, value);
  else if (name == L"fivestatusimage") fiveStatusImage_ = value;
  else if (name == L"fadedelta") fadeDelta_ = ParseInteger(text);
  else if (name == L"hotbkcolor") hotBkColor_ = ParseColor(text);
  else if (name == L"pushedbkcolor") pushedBkColor_ = ParseColor(text);
  else if (name == L"disabledbkcolor") disabledBkColor_ = ParseColor(text);
  else if (name == L"hottextcolor") hotTextColor_ = ParseColor(text);
  else if (name == L"pushedtextcolor") pushedTextColor_ = ParseColor(text);
  else if (name == L"focusedtextcolor") focusedTextColor_ = ParseColor(text);
  else CLabelUI::SetAttribute(name, value);
}

void CButtonUI::FillState(Surface& surface, const Rect& paint, Color color) {
  // Zero means no colour. The fill is clipped to the area being repainted.
  if (color != 0) FillColor(surface, Intersect(item_, paint), color);
}

// A copy of state_ is passed, so PaintButtonStatus can drop the hot bit for drawing without
// touching the stored state.
void CButtonUI::PaintStatusImage(Surface& surface, const Rect& paint) { PaintButtonStatus(surface, paint, state_); }

void CButtonUI::PaintButtonStatus(Surface& surface, const Rect& paint, uint32_t state) {
  // Focused and disabled are written both into state_, so that GetButtonState shows them after a
  // paint, and into the local copy that picks the look.
  if (IsFocused()) state_ |= kStateFocused, state |= kStateFocused;
  else state_ &= ~kStateFocused, state &= ~kStateFocused;
  if (!IsEnabled()) state_ |= kStateDisabled, state |= kStateDisabled;
  else state_ &= ~kStateDisabled, state &= ~kStateDisabled;
  // Pressed and dragged out: the pointer is not over it, so the normal look.
  if ((state & kStateCaptured) && !(state & kStatePushed)) state &= ~kStateHot;

  // The state's image, or the normal one when the state's cannot be drawn.
  const auto draw = [&](ImageDescriptionState& image) {
    if (DrawImage(surface, image, paint) == ImageDraw::Unavailable) DrawImage(surface, normalImage_, paint);
  };
  // Draws the state's fore image, falling back to foreImage_ when that one cannot be drawn.
  const auto fore = [&](ImageDescriptionState& image) {
    if (DrawImage(surface, image, paint) == ImageDraw::Unavailable) DrawImage(surface, foreImage_, paint);
  };
  // The order of precedence is disabled, pushed, hot, then focused or normal. A pushed, focused
  // button shows the pushed look.
  if (state & kStateDisabled) {
    FillState(surface, paint, disabledBkColor_);
    draw(disabledImage_);
  } else if (state & kStatePushed) {
    FillState(surface, paint, pushedBkColor_);
    draw(pushedImage_);
    fore(pushedForeImage_);
  } else if (state & kStateHot) {
    FillState(surface, paint, hotBkColor_);
    draw(hotImage_);
    fore(hotForeImage_);
  } else {
    // In this branch no state colour is filled, so only the base background colour lies under the
    // images. The focused image is used when focused and drawable; otherwise the normal image is.
    // The fore image goes on top.
    if (!(state & kStateFocused) || DrawImage(surface, focusedImage_, paint) == ImageDraw::Unavailable)
      DrawImage(surface, normalImage_, paint);
    DrawImage(surface, foreImage_, paint);
  }
}

Color CButtonUI::ButtonTextColor(uint32_t state) const {
  // The same masking as in painting, so that the text colour matches the image shown.
  if ((state & kStateCaptured) && !(state & kStatePushed)) state &= ~kStateHot;
  // Each state colour applies only when it is non-zero; otherwise the next case is tried. For
  // example, when pushed and hot with no pushed colour set, the hot colour is used.
  if ((state & kStatePushed) && pushedTextColor_) return pushedTextColor_;
  if ((state & kStateHot) && hotTextColor_) return hotTextColor_;
  if (IsFocused() && focusedTextColor_) return focusedTextColor_;
  return IsEnabled() ? textColor_ : disabledTextColor_;
}

void CButtonUI::PaintText(Surface& surface, const Rect&) {
  FillDefaultColors();
  if (text_.empty()) return;
  // state_ has already been refreshed by PaintStatusImage earlier in the same DoPaint.
  DrawText(surface, TextRect(), text_, ButtonTextColor(state_), textStyle_);
}

}  // namespace SkinUI
