// The host's share of a window's messages: input becomes control events,
// timers reach their control, and paint requests lay out and paint the tree.
#include <cwctype>

#include "ui/control_host.h"
#include "ui/render/shapes.h"

namespace SkinUI {

bool CControlHostUI::PreMessageHandler(const QueuedMessage& message) {
  for (IMessageFilterUI* filter : std::vector<IMessageFilterUI*>(preMessageFilters_)) {
    bool handled = false;
    filter->MessageHandler(message.message, message.wParam, message.lParam, handled);
    if (handled) return true;
  }
  // The window's own messages and those of its native fields (Tab in the
  // edit field moves on too).
  if (!window_ || (message.window != window_->Handle() && !nativeWindows_.count(message.window))) return false;
  if (message.message == Wm::kKeyDown && message.wParam == Vk::kTab) {
    SetNextTabControl(!system_->IsKeyDown(Vk::kShift));
    return true;
  }
  if (message.message == Wm::kSysChar && root_) {
    // From the first visible control carrying the shortcut on, the first
    // one that is not a label: a label hands its shortcut on.
    const wchar_t wanted = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(message.wParam)));
    bool pickNext = false;
    CControlUI* found = root_->FindControl(
        [&](CControlUI* control, void*) -> CControlUI* {
          if (!control->IsVisible()) return nullptr;
          if (static_cast<wchar_t>(std::towupper(static_cast<wint_t>(control->GetShortcut()))) == wanted &&
              control->GetShortcut() != 0)
            pickNext = true;
          if (control->GetClass().find(L"Label") != std::wstring::npos) return nullptr;
          return pickNext ? control : nullptr;
        },
        nullptr, kFindEnabled | kFindMeFirst | kFindTopFirst);
    if (found) {
      found->SetFocus();
      found->Activate();
      return true;
    }
  }
  return false;
}

void CControlHostUI::OnMouseMove(Point point, uintptr_t wParam) {
  if (!mouseTracking_ && window_) {
    window_->TrackMouseLeave();
    mouseTracking_ = true;
  }
  lastMouse_ = PackPoint(point);
  CControlUI* under = FindControl(point);
  if (under && under->GetHost() != this) return;
  TEvent event = MakeEvent(0, nullptr, wParam);
  event.keyState = KeyState(wParam);
  if (!mouseCapture_ && under != hover_) {
    event.type = kEventMouseLeave;
    for (CControlUI* control : std::vector<CControlUI*>(mouseLeaveNeeded_)) {
      event.sender = control;
      control->Event(event);
    }
    if (CControlUI* old = hover_) {
      hover_ = nullptr;
      event.sender = old;
      old->Event(event);
    }
    if (under && under->GetHost() == this) {
      event.type = kEventMouseEnter;
      event.sender = under;
      under->Event(event);
      hover_ = under;
    }
  }
  event.type = kEventMouseMove;
  if (CControlUI* target = click_ ? click_ : under) {
    event.sender = target;
    target->Event(event);
  }
}

bool CControlHostUI::MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam, MessageResult& result) {
  if (!window_) return false;
  for (IMessageFilterUI* filter : std::vector<IMessageFilterUI*>(messageFilters_)) {
    bool handled = false;
    const MessageResult answer = filter->MessageHandler(message, wParam, lParam, handled);
    if (handled) {
      result = answer;
      return true;
    }
  }
  result = 0;
  switch (message) {
    case kNotificationWakeUp:
      asyncNotifications_->Deliver([this](TNotification& n) { DeliverNotification(n); });
      return true;
    case kDelayedCleanup:
      CleanUpDelayed();
      return true;
    case Wm::kPaint:
      OnPaint();
      return true;
    case Wm::kSize:
      if (focus_) {
        TEvent event = MakeEvent(kEventWindowSize, focus_, wParam, lParam);
        focus_->Event(event);
      }
      if (root_) root_->NeedUpdate();
      return false;
    case Wm::kTimer:
      if (const auto timer = timers_.Find(wParam)) {
        TEvent event = MakeEvent(kEventTimer, timer->first, timer->second);
        timer->first->Event(event);
        return true;
      }
      return false;
    case Wm::kMouseMove:
      OnMouseMove(UnpackPoint(lParam), wParam);
      return false;
    case Wm::kMouseLeave:
      if (mouseTracking_) OnMouseMove({-1, -1}, 0);
      mouseTracking_ = false;
      return false;
    case Wm::kLButtonDown:
    case Wm::kLButtonDblClk: {
      FocusWindow();
      const Point point = UnpackPoint(lParam);
      lastMouse_ = PackPoint(point);
      CControlUI* control = FindControl(point);
      if (!control || control->GetHost() != this) return false;
      click_ = control;
      if (message == Wm::kLButtonDown) SetFocus(control);
      window_->SetCapture();
      mouseCapture_ = true;
      TEvent event = MakeEvent(message == Wm::kLButtonDown ? kEventButtonDown : kEventDoubleClick, control,
                               wParam, lParam);
      event.keyState = KeyState(wParam);
      control->Event(event);
      return false;
    }
    case Wm::kLButtonUp: {
      lastMouse_ = lParam;
      if (!click_) return false;
      CControlUI* control = click_;
      click_ = nullptr;
      ReleaseCapture();
      TEvent event = MakeEvent(kEventButtonUp, control, wParam, lParam);
      event.keyState = KeyState(wParam);
      control->Event(event);
      return false;
    }
    case Wm::kRButtonDown: {
      FocusWindow();
      const Point point = UnpackPoint(lParam);
      lastMouse_ = PackPoint(point);
      CControlUI* control = FindControl(point);
      if (!control || control->GetHost() != this) return false;
      SetFocus(control);
      TEvent event = MakeEvent(kEventRightButtonDown, control, wParam, lParam);
      event.keyState = KeyState(wParam);
      control->Event(event);
      click_ = control;
      return false;
    }
    case Wm::kContextMenu: {
      if (!click_) return false;
      CControlUI* control = click_;
      click_ = nullptr;
      TEvent event = MakeEvent(kEventContextMenu, control, wParam, lParam);
      control->Event(event);
      return false;
    }
    case Wm::kMouseWheel: {
      const Point screen = UnpackPoint(lParam);
      const Rect r = window_->WindowRect();
      const Point point{screen.x - r.left, screen.y - r.top};
      CControlUI* control = FindControl(point);
      if (!control || control->GetHost() != this) return false;
      TEvent event = MakeEvent(kEventScrollWheel, control, wParam, lParam);
      event.mouse = point;
      control->Event(event);
      return true;
    }
    case Wm::kSetCursor: {
      if (mouseCapture_) return true;
      CControlUI* control = FindControl(GetMousePos());
      if (control && control->GetHost() == this && (control->GetControlFlags() & kControlSetCursor)) {
        TEvent event = MakeEvent(kEventSetCursor, control, wParam, lParam);
        control->Event(event);
      } else {
        window_->SetCursor(CursorShape::Arrow);
      }
      return true;
    }
    case Wm::kKeyDown: {
      if (!focus_) return false;
      TEvent event = MakeEvent(kEventKeyDown, focus_, wParam, lParam);
      event.key = static_cast<wchar_t>(wParam);
      keyPress_ = focus_;
      focus_->Event(event);
      return false;
    }
    case Wm::kKeyUp: {
      if (!keyPress_) return false;
      TEvent event = MakeEvent(kEventKeyUp, keyPress_, wParam, lParam);
      event.key = static_cast<wchar_t>(wParam);
      CControlUI* control = keyPress_;
      keyPress_ = nullptr;
      control->Event(event);
      return false;
    }
    case Wm::kChar: {
      if (!focus_) return false;
      TEvent event = MakeEvent(kEventChar, focus_, wParam, lParam);
      event.key = static_cast<wchar_t>(wParam);
      focus_->Event(event);
      return false;
    }
    case Wm::kClose: {
      // Nothing stays pressed, hovered or focused in a window that closes.
      if (CControlUI* control = hover_) {
        hover_ = nullptr;
        TEvent event = MakeEvent(kEventMouseLeave, control);
        control->Event(event);
      }
      if (CControlUI* control = click_) {
        click_ = nullptr;
        TEvent event = MakeEvent(kEventButtonUp, control);
        control->Event(event);
      }
      SetFocus(nullptr, false);
      return false;
    }
    case Wm::kCommand: {
      const auto child = nativeWindows_.find(static_cast<WindowHandle>(lParam));
      if (child == nativeWindows_.end()) return false;
      bool handled = false;
      result = child->second->MessageHandler(message, wParam, lParam, handled);
      return handled;
    }
    default:
      return false;
  }
}

void CControlHostUI::LayOut() {
  if (!updateNeeded_) return;
  updateNeeded_ = false;
  const Size client = GetClientSize();
  if (client.cx <= 0 || client.cy <= 0 || !root_) return;
  if (root_->IsUpdateNeeded()) {
    offscreen_ = Surface();
    root_->SetPos({0, 0, client.cx, client.cy}, true);
  } else {
    std::vector<CControlUI*> pending;
    root_->FindControl(
        [&pending](CControlUI* control, void*) -> CControlUI* {
          if (control->IsUpdateNeeded()) pending.push_back(control);
          return nullptr;
        },
        nullptr, kFindVisible | kFindMeFirst);
    for (CControlUI* control : pending)
      control->SetPos(control->IsFloat() ? control->GetRelativePos() : control->GetPos(), true);
  }
  if (firstLayout_) {
    firstLayout_ = false;
    SendNotify(root_, L"windowinit");
  }
}

void CControlHostUI::OnPaint() {
  if (focusNeeded_) SetNextTabControl();
  LayOut();
  // A move that waited for the layout happens now, before the frame, so
  // the first frame already shows the focused control.
  if (focusNeeded_ && !updateNeeded_) SetNextTabControl();
  const Rect paint = window_->BeginPaint();
  if (paint.IsEmpty() || !root_) return;
  const Size client = GetClientSize();
  if (offscreen_.Width() != client.cx || offscreen_.Height() != client.cy) offscreen_ = Surface(client.cx, client.cy);
  const Rect part = Intersect(paint, offscreen_.Bounds());
  if (part.IsEmpty()) return;
  {
    const ScopedClip clip(offscreen_, part);
    // Cleared first: translucent parts show what is under the window, not
    // the previous frame.
    for (int y = part.top; y < part.bottom; ++y)
      std::fill(offscreen_.Row(y) + part.left, offscreen_.Row(y) + part.right, 0u);
    root_->Paint(offscreen_, part, nullptr);
    for (CControlUI* control : std::vector<CControlUI*>(postPaint_)) {
      if (!control->OnPostPaint(control)) continue;
      control->DoPostPaint(offscreen_, part);
    }
    if (resources_.window.showDirty) DrawRectangleOutline(offscreen_, part, 1, 0xFFFF0000);
  }
  window_->Present(offscreen_, part);
}

}  // namespace SkinUI
