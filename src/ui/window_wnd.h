// A window object over a native window: creation, the modal loop with a
// disabled owner, close requests carrying a result, centring. The object
// handles the native window's messages (HandleMessage); unhandled ones go to
// the native window's default processing.
#pragma once
#include <memory>
#include <string>

#include "ui/native_window.h"

namespace SkinUI {

class CWindowWnd : public IWindowMessageUI {
 public:
  explicit CWindowWnd(IWindowSystemUI& system) : system_(system) {}
  // Destroys the native window first (its last messages reach this class's
  // handler only, as a derived object is gone by now).
  virtual ~CWindowWnd();
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  virtual std::wstring GetWindowClassName() const = 0;
  virtual std::wstring GetSuperClassName() const { return {}; }
  virtual uint32_t GetClassStyle() const { return 0; }
  MessageResult HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  // After the window's last message (kNcDestroy).
  virtual void OnFinalMessage() {}

  // False when the window (or its object's kCreate) refused.
  bool Create(WindowHandle owner, const std::wstring& title, const Rect& rect);
  // Shows the window, disables its owner and runs the loop until the window
  // is gone; a close request addressed to it gives the answer (its code).
  // A quit message ends the loop early and is posted again.
  int ShowModal();
  // A close request carrying `code`, when the window exists.
  void Close(int code = 1);
  void ShowWindow(bool show = true, bool activate = true);
  // Over the owner, or over the work area without one (or with a minimised
  // one), and kept inside the work area.
  void CenterWindow();

  WindowHandle GetHWND() const { return window_ && window_->IsAlive() ? window_->Handle() : 0; }
  INativeWindowUI* GetNative() const { return window_.get(); }
  IWindowSystemUI& System() const { return system_; }
  MessageResult SendMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
  bool PostMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

  // The window object behind a handle of this thread's windows, if any.
  static CWindowWnd* FromHandle(WindowHandle handle);

  // False once the object is gone: code that calls into its own window's
  // handlers, where an object may delete itself on its final message, keeps
  // a copy and looks at it afterwards. (A window shown modally must not
  // delete itself: the loop still looks at its window.)
  std::shared_ptr<const bool> AliveToken() const { return alive_; }

 protected:
  void AttachNative(INativeWindowUI& window) override;
  // Destroys the native window now (a derived destructor calls it while
  // its handlers' data still exist).
  void DestroyNative();

  IWindowSystemUI& system_;
  INativeWindowUI* native_ = nullptr;  // from the first message on
  std::unique_ptr<INativeWindowUI> window_;
  WindowHandle owner_ = 0;

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace SkinUI
