/*
 * Keeps a process-wide table from native handles to window objects and wraps one native window
 * around it. Create asks the window system for the native window, and AttachNative, reached
 * through the IWindowMessageUI interface, fills native_ and registers the handle. HandleMessage
 * hands each message to default processing; on kNcDestroy it also drops the table entry and calls
 * OnFinalMessage. ShowModal disables the owner and runs the system's modal loop, taking its answer
 * from the wParam of a kClose that Close posted to this window. The destructor destroys the native
 * window and then sets the shared alive flag to false, so holders of AliveToken see the object is
 * gone.
 */
#include "ui/window_wnd.h"

#include <algorithm>
#include <map>

#include "ui/control_host.h"

namespace SkinUI {
namespace {
// The table is allocated once and never deleted, so it can still be reached from destructors that
// run while the process exits.
std::map<WindowHandle, CWindowWnd*>& Windows() {
  static auto* windows = new std::map<WindowHandle, CWindowWnd*>;  // UI thread; lives until the process ends
  return *windows;
}
}  // namespace

CWindowWnd* CWindowWnd::FromHandle(WindowHandle handle) {
  const auto found = Windows().find(handle);
  return found == Windows().end() ? nullptr : found->second;
}

CWindowWnd::~CWindowWnd() {
  DestroyNative();
  *alive_ = false;
}

void CWindowWnd::DestroyNative() {
  if (window_ && window_->IsAlive()) window_->Destroy();
  // Removes every entry that points at this object, whatever its handle; if kNcDestroy already
  // erased it, nothing is found and nothing changes.
  if (native_) std::erase_if(Windows(), [this](const auto& entry) { return entry.second == this; });
}

void CWindowWnd::AttachNative(INativeWindowUI& window) {
  native_ = &window;
  Windows()[window.Handle()] = this;
}

MessageResult CWindowWnd::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Default processing runs before the kNcDestroy cleanup, so FromHandle still finds this object
  // while the native window handles its last message.
  const MessageResult result = native_ ? native_->DefaultProcessing(message, wParam, lParam) : 0;
  if (message == Wm::kNcDestroy) {
    Windows().erase(native_->Handle());
    OnFinalMessage();
  }
  return result;
}

bool CWindowWnd::Create(WindowHandle owner, const std::wstring& title, const Rect& rect) {
  owner_ = owner;
  window_ = system_.CreateNativeWindow({owner, GetWindowClassName(), title, rect}, this);
  // Early messages during a failed creation may already have set native_; it is cleared so it does
  // not point at a window that was never kept.
  if (!window_) native_ = nullptr;
  return window_ != nullptr;
}

int CWindowWnd::ShowModal() {
  if (!window_ || !window_->IsAlive()) return -1;
  // The owner is looked up by its handle each time: it may go meanwhile.
  const auto owner = [this]() -> INativeWindowUI* {
    CWindowWnd* window = FromHandle(owner_);
    return window && window->GetNative() && window->GetNative()->IsAlive() ? window->GetNative() : nullptr;
  };
  window_->Show(ShowCommand::Show);
  // The owner is disabled only after this window is shown.
  if (INativeWindowUI* o = owner()) o->Enable(false);
  const WindowHandle self = window_->Handle();
  int result = 0;
  RunModalLoop(system_, *window_, [&](const QueuedMessage& message) {
    if (message.window == self && message.message == Wm::kClose) {
      // The answer is the code Close posted: Close(2) makes ShowModal return 2, and Close()
      // returns 1.
      result = static_cast<int>(message.wParam);
      // The owner is enabled here, before the close message is translated and the window goes, and
      // focus is handed to the owner while the window still exists.
      if (INativeWindowUI* o = owner()) o->Enable(true);
      if (window_->IsAlive()) window_->FocusOwner();
    }
    return CControlHostUI::TranslateForHosts(message);
  });
  // The owner is enabled again after the loop, which also covers a loop that ended without a close
  // request, for example on a quit message.
  if (INativeWindowUI* o = owner()) {
    o->Enable(true);
    o->SetKeyboardFocus();
  }
  return result;
}

void CWindowWnd::Close(int code) {
  if (window_ && window_->IsAlive()) system_.PostMessage(window_->Handle(), Wm::kClose, static_cast<uintptr_t>(code), 0);
}

void CWindowWnd::ShowWindow(bool show, bool activate) {
  if (!window_) return;
  window_->Show(!show ? ShowCommand::Hide : activate ? ShowCommand::Show : ShowCommand::ShowNoActivate);
}

void CWindowWnd::CenterWindow() {
  if (!window_) return;
  const Rect work = system_.WorkArea();
  const Rect own = window_->WindowRect();
  Rect around = work;
  if (CWindowWnd* owner = FromHandle(owner_); owner && owner->GetNative() && !owner->GetNative()->IsMinimized())
    around = owner->GetNative()->WindowRect();
  const int w = own.Width(), h = own.Height();
  // The window's centre is placed on the centre of `around`: with an owner from 100 to 500 and a
  // width of 200, left = 300 - 100 = 200.
  int left = (around.left + around.right) / 2 - w / 2;
  int top = (around.top + around.bottom) / 2 - h / 2;
  // The window is clamped to the work area on the left first; a window wider than the work area
  // therefore keeps its left edge at work.left.
  if (left < work.left) left = work.left;
  else if (left + w > work.right) left = work.right - w;
  if (top < work.top) top = work.top;
  else if (top + h > work.bottom) top = work.bottom - h;
  window_->SetWindowRect({left, top, left + w, top + h}, false);
}

MessageResult CWindowWnd::SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return window_ && window_->IsAlive() ? window_->SendMessage(message, wParam, lParam) : 0;
}

bool CWindowWnd::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return window_ && window_->IsAlive() && system_.PostMessage(window_->Handle(), message, wParam, lParam);
}

}  // namespace SkinUI
