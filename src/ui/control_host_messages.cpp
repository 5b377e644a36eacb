// The host's share of a window's messages: input becomes control events,
// timers reach their control, and paint requests lay out and paint the tree.
#include <algorithm>
#include <cwctype>

#include "ui/control_host.h"
#include "ui/render/shapes.h"

namespace SkinUI {

// Acts only on messages for this window or for a registered native child. Filters run in order
// over a copy, and the first one that reports handled ends the call.
bool CControlHostUI::PreMessageHandler(const QueuedMessage& message) {
  // The window's own messages and those of its native fields (Tab in the
  // edit field moves on too).
  if (!window_ || (message.window != window_->Handle() && !nativeWindows_.count(message.window))) return false;
  for (IMessageFilterUI* filter : std::vector<IMessageFilterUI*>(preMessageFilters_)) {
    if (std::find(preMessageFilters_.begin(), preMessageFilters_.end(), filter) == preMessageFilters_.end())
      continue;  // removed by an earlier one
    bool handled = false;
    filter->MessageHandler(message.message, message.wParam, message.lParam, handled);
    if (handled) return true;
  }
  if (message.message == Wm::kKeyDown && message.wParam == Vk::kTab) {
    // Shift+Tab moves backward.
    SetNextTabControl(!system_->IsKeyDown(Vk::kShift));
    return true;
  }
  if (message.message == Wm::kSysChar && root_) {
    // From the first visible control carrying the shortcut on, the first
    // one that is not a label: a label hands its shortcut on.
    const wchar_t wanted = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(message.wParam)));
    bool pickNext = false;
    // Trace: a Label with shortcut 'N' sets pickNext but is skipped; the next visible, enabled
    // non-label, an Edit for example, is returned even if it has no shortcut. A shortcut of 0
    // never matches.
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
      // The found control is focused first and then activated.
      found->SetFocus();
      found->Activate();
      return true;
    }
  }
  return false;
}

void CControlHostUI::OnMouseMove(Point point, uintptr_t wParam) {
  // Leave tracking is requested once and asked for again after each kMouseLeave.
  if (!mouseTracking_ && window_) {
    window_->TrackMouseLeave();
    mouseTracking_ = true;
  }
  lastMouse_ = PackPoint(point);
  Watch under(*this, FindControl(point));
  // A hit in a control of another host changes nothing.
  if (under.control && under.control->GetHost() != this) return;
  TEvent event = MakeEvent(0, nullptr, wParam);
  event.keyState = KeyState(wParam);
  // While the mouse is captured, hover never moves. When hover does change, every control in
  // mouseLeaveNeeded_ gets a leave event, then the old hover control, then the new one gets an
  // enter event.
  if (!mouseCapture_ && under.control != hover_) {
    event.type = kEventMouseLeave;
    for (CControlUI* control : std::vector<CControlUI*>(mouseLeaveNeeded_)) {
      if (std::find(mouseLeaveNeeded_.begin(), mouseLeaveNeeded_.end(), control) == mouseLeaveNeeded_.end())
        continue;  // gone meanwhile
      event.sender = control;
      control->Event(event);
    }
    if (CControlUI* old = hover_) {
      // hover_ is cleared before the event, so the leave handler already sees no hover.
      hover_ = nullptr;
      event.sender = old;
      old->Event(event);
    }
    if (under.control) {
      event.type = kEventMouseEnter;
      event.sender = under.control;
      hover_ = under.control;
      under.control->Event(event);
    }
  }
  event.type = kEventMouseMove;
  // The pressed control keeps getting moves even when the pointer is outside it.
  if (CControlUI* target = click_ ? click_ : under.control) {
    event.sender = target;
    target->Event(event);
  }
}

bool CControlHostUI::MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam, MessageResult& result) {
  if (!window_) return false;
  // Counts nested dispatches so that CleanUpDelayed can tell whether a handler is still running.
  ++dispatchDepth_;
  bool handled = false;
  for (IMessageFilterUI* filter : std::vector<IMessageFilterUI*>(messageFilters_)) {
    if (std::find(messageFilters_.begin(), messageFilters_.end(), filter) == messageFilters_.end()) continue;
    // The first filter that reports handled supplies the result. Otherwise Route starts from a
    // result of 0.
    const MessageResult answer = filter->MessageHandler(message, wParam, lParam, handled);
    if (handled) {
      result = answer;
      break;
    }
  }
  if (!handled) {
    result = 0;
    handled = Route(message, wParam, lParam, result);
  }
  // A cleanup held back during the dispatch is posted once the outermost message is done.
  if (--dispatchDepth_ == 0 && cleanupDeferred_ && !cleanupPosted_ && system_) {
    cleanupDeferred_ = false;
    cleanupPosted_ = system_->PostMessage(window_->Handle(), kDelayedCleanup, 0, 0);
  }
  return handled;
}

bool CControlHostUI::ReflectToChild(uint32_t message, uintptr_t wParam, intptr_t lParam, MessageResult& result) {
  WindowHandle child = static_cast<WindowHandle>(lParam);
  // For kNotify, lParam points at a block whose first field is the child handle. For the other
  // messages, lParam is the handle itself.
  if (message == Wm::kNotify) child = lParam ? *reinterpret_cast<const WindowHandle*>(lParam) : 0;
  const auto found = nativeWindows_.find(child);
  if (found == nativeWindows_.end()) return false;
  bool handled = false;
  result = found->second->MessageHandler(message, wParam, lParam, handled);
  return handled;
}

bool CControlHostUI::Route(uint32_t message, uintptr_t wParam, intptr_t lParam, MessageResult& result) {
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
    case Wm::kEraseBackground:
      result = 1;  // the whole client area is painted from the buffer
      return true;
    case Wm::kGetMinMaxInfo: {
      auto* info = reinterpret_cast<MinMaxInfo*>(lParam);
      const WindowAttributes& w = resources_.window;
      if (!info) return false;
      // Only positive limits replace the values already in the structure.
      if (w.minInfo.cx > 0) info->minTrackSize.x = w.minInfo.cx;
      if (w.minInfo.cy > 0) info->minTrackSize.y = w.minInfo.cy;
      if (w.maxInfo.cx > 0) info->maxTrackSize.x = w.maxInfo.cx;
      if (w.maxInfo.cy > 0) info->maxTrackSize.y = w.maxInfo.cy;
      return false;  // the window may add its own
    }
    case Wm::kSize:
      if (focus_) {
        TEvent event = MakeEvent(kEventWindowSize, focus_, wParam, lParam);
        focus_->Event(event);
      }
      // The window's own handling still runs, and the root is laid out again on the next paint.
      if (root_) root_->NeedUpdate();
      return false;
    case Wm::kTimer:
      // Find yields the owning control and the timer's id, which is passed on as wParam.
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
      // The point (-1,-1) hits no control, so the hover control receives its leave event.
      if (mouseTracking_) OnMouseMove({-1, -1}, 0);
      mouseTracking_ = false;
      return false;
    case Wm::kLButtonDown:
    case Wm::kLButtonDblClk:
    case Wm::kRButtonDown: {
      FocusWindow();
      const Point point = UnpackPoint(lParam);
      lastMouse_ = PackPoint(point);
      Watch control(*this, FindControl(point));
      if (!control.control || control.control->GetHost() != this) return false;
      int type = kEventButtonDown;
      if (message == Wm::kLButtonDblClk) type = kEventDoubleClick;
      if (message == Wm::kRButtonDown) type = kEventRightButtonDown;
      // A double-click leaves focus where the first click put it.
      if (message != Wm::kLButtonDblClk) SetFocus(control.control);
      // The Watch was nulled because a focus handler destroyed the control.
      if (!control.control) return false;  // the focus change took it away
      click_ = control.control;
      if (message != Wm::kRButtonDown) {
        // Only a left press captures the mouse. A right press just records click_, so that
        // kContextMenu can reach the control.
        window_->SetCapture();
        mouseCapture_ = true;
      }
      TEvent event = MakeEvent(type, control.control, wParam, lParam);
      event.keyState = KeyState(wParam);
      control.control->Event(event);
      return false;
    }
    case Wm::kLButtonUp: {
      lastMouse_ = lParam;
      ReleaseCapture();
      // The release goes to the control that was pressed, wherever the pointer is now.
      if (!click_) return false;
      CControlUI* control = click_;
      click_ = nullptr;
      TEvent event = MakeEvent(kEventButtonUp, control, wParam, lParam);
      event.keyState = KeyState(wParam);
      control->Event(event);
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
      // The wheel's point is in screen coordinates and is shifted by the window rectangle's
      // top-left corner.
      const Point point{screen.x - r.left, screen.y - r.top};
      CControlUI* control = FindControl(point);
      if (!control || control->GetHost() != this) return false;
      TEvent event = MakeEvent(kEventScrollWheel, control, wParam, lParam);
      event.mouse = point;
      control->Event(event);
      return true;
    }
    case Wm::kSetCursor: {
      // Over the client area only: the borders' cursors are the window's.
      if ((lParam & 0xFFFF) != kHitClient) return false;
      // During capture the cursor is left as it is, and returning true keeps the window from
      // resetting it.
      if (mouseCapture_) return true;
      CControlUI* control = FindControl(GetMousePos());
      if (!control || control->GetHost() != this || !(control->GetControlFlags() & kControlSetCursor))
        return false;  // the window's default cursor
      TEvent event = MakeEvent(kEventSetCursor, control, wParam, lParam);
      control->Event(event);
      return true;
    }
    case Wm::kKeyDown: {
      if (!focus_) return false;
      TEvent event = MakeEvent(kEventKeyDown, focus_, wParam, lParam);
      event.key = static_cast<wchar_t>(wParam);
      // keyPress_ remembers the target, so the key release reaches it even if focus moves before
      // then.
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
      ReleaseCapture();
      if (CControlUI* control = click_) {
        click_ = nullptr;
        TEvent event = MakeEvent(kEventButtonUp, control);
        control->Event(event);
      }
      SetFocus(nullptr, false);
      window_->FocusOwner();
      return false;
    }
    case Wm::kCommand:
    case Wm::kNotify:
    case Wm::kCtlColorEdit:
    case Wm::kCtlColorStatic:
      // The messages are passed to the filter registered for the native child, if there is one.
      return ReflectToChild(message, wParam, lParam, result);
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
    // Dropping the buffer makes OnPaint allocate it again at the client size.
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
  // "windowinit" is sent once, after the first layout that actually ran.
  if (firstLayout_) {
    firstLayout_ = false;
    SendNotify(root_, L"windowinit");
  }
}

void CControlHostUI::OnPaint() {
  // If a layout is pending, this first call only asks for another paint. After LayOut has cleared
  // updateNeeded_, the second call moves the focus.
  if (focusNeeded_) SetNextTabControl();
  LayOut();
  // A move that waited for the layout happens now, before the frame, so
  // the first frame already shows the focused control.
  if (focusNeeded_ && !updateNeeded_) SetNextTabControl();
  const Rect paint = window_->BeginPaint();
  if (paint.IsEmpty() || !root_) return;
  const Size client = GetClientSize();
  // The buffer is made again whenever the client size changes.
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
      // A control whose OnPostPaint returns false is skipped for this frame.
      if (!control->OnPostPaint(control)) continue;
      control->DoPostPaint(offscreen_, part);
    }
    if (resources_.window.showDirty) DrawRectangleOutline(offscreen_, part, 1, 0xFFFF0000);
  }
  // Only the painted part is copied to the window.
  window_->Present(offscreen_, part);
}

}  // namespace SkinUI
