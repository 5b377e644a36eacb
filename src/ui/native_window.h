// The window system behind the toolkit: what the control host and the window
// frame need from it, behind one set of interfaces. Backends: Win32 (real
// windows) and headless (an in-process queue and desktop, for tests).
// Messages use the Win32 numbers of ui/window_messages.h on every backend.
// Everything runs on the UI thread except IWindowSystemUI::PostMessage,
// IWindowSystemUI::IsWindow and IWindowSystemUI::TickCount.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/render/surface.h"
#include "ui/window_messages.h"

// <windows.h> turns these names into their wide functions' names; the
// interface keeps the plain names (the Win32 backend calls the W functions).
#undef CreateWindow
#undef ExitProcess
#undef DispatchMessage
#undef GetMessage
#undef MessageBox
#undef PeekMessage
#undef PostMessage
#undef SendMessage

namespace SkinUI {

// The window object behind a native window receives its messages here and
// calls the window's DefaultProcessing for those it does not handle.
class IWindowMessageUI {
 public:
  // Before the window's first message (kCreate): the window object learns
  // its native window while creation is still under way.
  virtual void AttachNative(class INativeWindowUI&) {}
  virtual MessageResult HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

 protected:
  ~IWindowMessageUI() = default;
};

enum class ShowCommand { Hide, Show, ShowNoActivate, Minimize, Maximize, Restore };
enum class CursorShape { Arrow, Hand, IBeam, Wait };

enum class EditAlign { Left, Center, Right };

// A single-line native text field inside a window (the edit control),
// scrolling horizontally, without inner margins. It tells its parent with
// kCommand (high word kEditChanged, kEditKillFocus or kEditReturn, low word
// its id; lParam its handle); Enter goes no further. A backend tells last
// and touches nothing of the field afterwards; the parent hides a field from
// inside such a message and destroys it only later (a system field must not
// be destroyed under its own message).
class INativeEditUI {
 public:
  virtual ~INativeEditUI() = default;  // destroys the field
  virtual WindowHandle Handle() const = 0;
  virtual void SetRect(const Rect& rect) = 0;  // parent client coordinates
  virtual void Show(bool visible) = 0;
  virtual void SetText(const std::wstring& text) = 0;  // no change notice
  virtual std::wstring Text() const = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetPassword(bool password) = 0;
  virtual void SetPasswordChar(wchar_t character) = 0;
  virtual void SetNumberOnly(bool numberOnly) = 0;
  virtual void SetLimit(int characters) = 0;  // 0: none
  virtual void SetAlign(EditAlign align) = 0;
  // The font's platform handle (IFontUI::PlatformHandle); null: the system's.
  virtual void SetFont(void* platformFont) = 0;
  // Text drawn transparently over `background`, or the field's own colours
  // when `ownColors`.
  virtual void SetColors(Color text, Color background, bool ownColors) = 0;
  virtual void SelectAll() = 0;
  virtual void CaretToEnd() = 0;  // and no selection
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetFocus() = 0;  // keyboard focus to the field
};

// A click-through translucent window owned by another (the drop shadow): its
// pixels come from a premultiplied surface; it never takes activation.
class ILayeredWindowUI {
 public:
  virtual ~ILayeredWindowUI() = default;  // destroys the window
  virtual bool IsAlive() const = 0;       // false once its owner is destroyed
  virtual void Update(const Surface& pixels, Point topLeft) = 0;  // screen coordinates
  virtual void Move(Point topLeft) = 0;
  virtual void Show(bool visible) = 0;  // never activates
};

class INativeWindowUI {
 public:
  virtual ~INativeWindowUI() = default;  // destroys the window if it still exists

  virtual WindowHandle Handle() const = 0;
  virtual bool IsAlive() const = 0;
  // Sends kDestroy, then kNcDestroy, to the handler; the window is gone after.
  virtual void Destroy() = 0;

  // kShowWindow, and kSize for minimise, maximise and restore.
  virtual void Show(ShowCommand command) = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual bool IsMaximized() const = 0;
  // A disabled window gets no mouse or keyboard input (a modal loop's owner).
  virtual void Enable(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;

  // Screen coordinates; the whole window is client area. kMove and kSize are
  // sent before this returns when they change.
  virtual void SetWindowRect(const Rect& rect, bool activate) = 0;
  virtual Rect WindowRect() const = 0;
  Size ClientSize() const {
    const Rect r = WindowRect();
    return {r.Width(), r.Height()};
  }
  // The window's shape: a rounded rectangle in window coordinates with a
  // corner ellipse of `ellipse`; an empty rectangle removes the shape.
  virtual void SetRoundRegion(const Rect& rect, Size ellipse) = 0;
  virtual bool RegionContains(Point point) const = 0;  // true everywhere without a shape
  virtual bool HasRegion() const = 0;

  // Painting: invalid parts gather until a kPaint arrives (after every posted
  // and input message); BeginPaint takes the invalid part and makes it valid.
  virtual void Invalidate(const Rect& rect) = 0;
  virtual Rect BeginPaint() = 0;
  // Copies `part` of the off-screen buffer (client-sized) to the window.
  virtual void Present(const Surface& buffer, const Rect& part) = 0;

  virtual void SetCapture() = 0;
  virtual void ReleaseCapture() = 0;  // kCaptureChanged to this window
  virtual bool HasCapture() const = 0;
  // One kMouseLeave when the mouse next leaves the window.
  virtual void TrackMouseLeave() = 0;
  // kKillFocus to the window that had it, kSetFocus to this one.
  virtual void SetKeyboardFocus() = 0;
  virtual bool HasKeyboardFocus() const = 0;
  // The keyboard focus back to the owner window (a closing dialog's), if any.
  virtual void FocusOwner() = 0;
  // Restored when minimised, shown, and made the foreground window.
  virtual void BringToFront() = 0;
  virtual void SetCursor(CursorShape shape) = 0;

  // Periodic kTimer messages with wParam = id; setting an id again restarts it.
  virtual bool SetTimer(uint32_t id, uint32_t periodMs) = 0;
  virtual void KillTimer(uint32_t id) = 0;

  // Straight to the handler, on the UI thread.
  virtual MessageResult SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  // kClose destroys the window; kPaint validates it; kSysCommand minimises,
  // maximises, restores or asks to close (kClose); the rest answer 0.
  virtual MessageResult DefaultProcessing(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

  virtual std::unique_ptr<INativeEditUI> CreateEdit(int id, const Rect& rect) = 0;
  virtual std::unique_ptr<ILayeredWindowUI> CreateLayeredWindow() = 0;
};

struct QueuedMessage {
  WindowHandle window = 0;  // 0: a message to the thread (kQuit)
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

struct WindowCreation {
  WindowHandle owner = 0;
  std::wstring className, title;
  Rect rect;  // screen coordinates
};

// Message-box flags and answers, as the system numbers them.
inline constexpr uint32_t kMbOk = 0x0, kMbYesNo = 0x4, kMbIconError = 0x10;
inline constexpr int kIdOk = 1, kIdYes = 6, kIdNo = 7;

class IWindowSystemUI {
 public:
  virtual ~IWindowSystemUI() = default;

  // kCreate, then kSize, reach the handler before this returns; a handler
  // that answers kCreate with -1 refuses the window (none is returned).
  virtual std::unique_ptr<INativeWindowUI> CreateNativeWindow(const WindowCreation& creation,
                                                              IWindowMessageUI* handler) = 0;

  // The next message: posted and input messages in order, then kPaint for an
  // invalid window, then kTimer for a due timer. GetMessage waits for one and
  // answers false for kQuit; PeekMessage answers false when there is none.
  virtual bool GetMessage(QueuedMessage& message) = 0;
  virtual bool PeekMessage(QueuedMessage& message) = 0;
  // Key downs of keys that type a character are followed by that character
  // (kChar, or kSysChar with Alt).
  virtual void TranslateMessage(const QueuedMessage& message) = 0;
  virtual void DispatchMessage(const QueuedMessage& message) = 0;
  // From any thread; false when the window no longer exists.
  virtual bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  // From any thread; whether the window still exists.
  virtual bool IsWindow(WindowHandle window) const = 0;
  virtual void PostQuitMessage(int exitCode) = 0;

  virtual uint32_t TickCount() const = 0;  // milliseconds since the system started; any thread
  // Whether the key (Vk::kShift, kControl, kMenu, kLButton, kRButton) was held
  // when the input message being handled was made. UI thread.
  virtual bool IsKeyDown(uint32_t virtualKey) const = 0;
  virtual Rect WorkArea() const = 0;       // of the screen the windows are on

  virtual int MessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                         uint32_t flags) = 0;
  virtual std::optional<std::wstring> BrowseForFolder(WindowHandle owner, const std::wstring& title) = 0;
  // Ends the process at once with `code` (no static destructors run).
  [[noreturn]] virtual void ExitProcess(int code) = 0;
};

// The modal loop: messages go through `preTranslate` (true: handled, not
// dispatched) and are translated and dispatched until the window no longer exists or a
// quit message arrives; the quit is posted again for the outer loop, and the
// answer says whether it came.
bool RunModalLoop(IWindowSystemUI& system, const INativeWindowUI& window,
                  const std::function<bool(const QueuedMessage&)>& preTranslate);

}  // namespace SkinUI
