// The headless window system: an in-process desktop for tests and native
// runs. One message queue (posts from any thread), a clock that moves only
// when told, scripted mouse and keyboard input, and each window's presented
// frame, which can be saved as a PNG file. Like the system it stands in for,
// it delivers posted and input messages in order, then paint, then timers.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ui/native_window.h"

namespace SkinUI {

class CHeadlessWindow;

// A premultiplied surface as an RGBA PNG file with straight alpha.
bool SaveSurfacePng(const Surface& surface, const std::wstring& path);

class CHeadlessWindowSystem : public IWindowSystemUI {
 public:
  CHeadlessWindowSystem();
  ~CHeadlessWindowSystem() override;

  std::unique_ptr<INativeWindowUI> CreateNativeWindow(const WindowCreation& creation,
                                                      IWindowMessageUI* handler) override;
  bool GetMessage(QueuedMessage& message) override;
  bool PeekMessage(QueuedMessage& message) override;
  void TranslateMessage(const QueuedMessage& message) override;
  void DispatchMessage(const QueuedMessage& message) override;
  bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  bool IsWindow(WindowHandle window) const override;
  void PostQuitMessage(int exitCode) override;
  uint32_t TickCount() const override { return clock_; }
  bool IsKeyDown(uint32_t virtualKey) const override;
  Rect WorkArea() const override { return workArea_; }
  int MessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                 uint32_t flags) override;
  std::optional<std::wstring> BrowseForFolder(WindowHandle owner, const std::wstring& title) override;
  [[noreturn]] void ExitProcess(int code) override;

  // --- Driving it (UI thread) ---

  // Translates and dispatches every message there is, paint and due timers
  // included; the number dispatched. Stops at a quit message (it stays
  // queued) and after `limit`, against a window that keeps invalidating
  // itself.
  int RunUntilIdle(int limit = 100000);
  // Moves the clock; timers that come due fire at the next messages.
  void AdvanceClock(uint32_t ms);
  void SetWorkArea(const Rect& area) { workArea_ = area; }

  // Input in the client coordinates of `window`. Mouse messages go to the
  // window that holds the capture (its coordinates), else to `window`;
  // keys go to the window with keyboard focus. Disabled windows get none.
  void MoveMouse(WindowHandle window, Point point);
  void PressLeft(WindowHandle window, Point point);
  void ReleaseLeft(WindowHandle window, Point point);
  void Click(WindowHandle window, Point point);  // move, press, release
  void DoubleClickLeft(WindowHandle window, Point point);
  void PressRight(WindowHandle window, Point point);
  void ReleaseRight(WindowHandle window, Point point);
  void Wheel(WindowHandle window, Point point, int delta);
  // Shift, Ctrl and Alt held down change later messages as on the system
  // (key-state bits; with Alt, system keys and characters).
  void PressKey(uint32_t virtualKey);
  void ReleaseKey(uint32_t virtualKey);
  void TypeChar(wchar_t character);
  void TypeKey(uint32_t virtualKey);  // press and release

  // Answers of the next message boxes and folder choices, in order; without
  // one a message box answers kIdOk and the folder choice is cancelled.
  void QueueMessageBoxAnswer(int answer) { messageBoxAnswers_.push_back(answer); }
  void QueueFolderChoice(std::optional<std::wstring> folder) { folderChoices_.push_back(std::move(folder)); }
  struct MessageBoxCall {
    WindowHandle owner;
    std::wstring text, caption;
    uint32_t flags;
  };
  const std::vector<MessageBoxCall>& MessageBoxCalls() const { return messageBoxCalls_; }

  CHeadlessWindow* Find(WindowHandle window) const;  // alive windows only
  class CHeadlessEdit* FindEdit(WindowHandle edit) const;
  WindowHandle Focus() const { return focus_; }
  WindowHandle Capture() const { return capture_; }

 private:
  friend class CHeadlessWindow;
  friend class CHeadlessEdit;

  struct Timer {
    uint32_t period;
    uint32_t due;
  };

  WindowHandle NewHandle();
  void Register(WindowHandle handle, CHeadlessWindow* window);
  void Unregister(WindowHandle handle);
  void Post(const QueuedMessage& message);
  void PostMouse(WindowHandle window, Point point, uint32_t message, uintptr_t extra = 0);
  uintptr_t MouseKeyState() const;
  bool FocusTakesKeys() const;
  void SetFocusTo(WindowHandle handle);
  void SetCaptureTo(WindowHandle handle);
  bool NextGenerated(QueuedMessage& message);
  MessageResult Deliver(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

  // Shared with posting threads.
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  // Input messages carry the keys held when they were made: the key state a
  // handler asks for is the one of the input message being handled, as on the
  // system (a test presses Shift, types Tab and lets go before anything runs).
  struct Queued {
    QueuedMessage message;
    bool input = false;
    uint8_t keys = 0;
  };
  uint8_t HeldKeys() const;
  std::deque<Queued> queue_;
  uint8_t keysNow_ = 0;  // of the last input message taken from the queue
  std::set<WindowHandle> alive_;
  WindowHandle nextHandle_ = 0x10000;

  // UI thread only.
  std::map<WindowHandle, CHeadlessWindow*> windows_;  // creation order
  std::map<std::pair<WindowHandle, uint32_t>, Timer> timers_;
  std::map<WindowHandle, class CHeadlessEdit*> edits_;
  WindowHandle focus_ = 0, capture_ = 0;
  std::atomic<uint32_t> clock_{1000};  // read from any thread (TickCount)
  Rect workArea_{0, 0, 1920, 1040};
  bool leftDown_ = false, rightDown_ = false, shiftDown_ = false, controlDown_ = false, altDown_ = false;
  std::vector<int> messageBoxAnswers_;
  std::deque<std::optional<std::wstring>> folderChoices_;
  std::vector<MessageBoxCall> messageBoxCalls_;
};

class CHeadlessWindow : public INativeWindowUI {
 public:
  ~CHeadlessWindow() override;

  WindowHandle Handle() const override { return handle_; }
  bool IsAlive() const override { return alive_; }
  void Destroy() override;
  void Show(ShowCommand command) override;
  bool IsVisible() const override { return visible_; }
  bool IsMinimized() const override { return minimized_; }
  bool IsMaximized() const override { return maximized_; }
  void Enable(bool enabled) override;
  bool IsEnabled() const override { return enabled_; }
  void SetWindowRect(const Rect& rect, bool activate) override;
  Rect WindowRect() const override { return rect_; }
  void SetRoundRegion(const Rect& rect, Size ellipse) override;
  bool RegionContains(Point point) const override;
  bool HasRegion() const override { return !regionRect_.IsEmpty(); }
  void Invalidate(const Rect& rect) override;
  Rect BeginPaint() override;
  void Present(const Surface& buffer, const Rect& part) override;
  void SetCapture() override;
  void ReleaseCapture() override;
  bool HasCapture() const override;
  void TrackMouseLeave() override { trackingLeave_ = true; }
  void SetKeyboardFocus() override;
  bool HasKeyboardFocus() const override;
  void FocusOwner() override;
  void BringToFront() override;
  void SetCursor(CursorShape shape) override { cursor_ = shape; }
  bool SetTimer(uint32_t id, uint32_t periodMs) override;
  void KillTimer(uint32_t id) override;
  MessageResult SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  MessageResult DefaultProcessing(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  std::unique_ptr<INativeEditUI> CreateEdit(int id, const Rect& rect) override;
  std::unique_ptr<ILayeredWindowUI> CreateLayeredWindow() override;

  // What the window shows: the presented pixels (client-sized, transparent
  // black where nothing was presented).
  const Surface& Frame() const { return frame_; }
  // The frame as an 8-bit RGBA PNG with straight alpha; false when the file
  // cannot be written.
  bool SaveFramePng(const std::wstring& path) const;
  Rect InvalidRect() const { return invalid_; }
  CursorShape Cursor() const { return cursor_; }
  WindowHandle Owner() const { return owner_; }
  const std::wstring& Title() const { return title_; }
  // Layered windows this window owns, for looking at the shadow.
  const std::vector<class CHeadlessLayeredWindow*>& LayeredWindows() const { return layered_; }
  const std::vector<class CHeadlessEdit*>& Edits() const { return edits_; }

 private:
  friend class CHeadlessWindowSystem;
  friend class CHeadlessLayeredWindow;
  friend class CHeadlessEdit;
  CHeadlessWindow(CHeadlessWindowSystem& system, WindowHandle handle, const WindowCreation& creation,
                  IWindowMessageUI* handler);
  void Resize(const Rect& rect, uintptr_t sizeKind);
  // The end of destruction: the window is dead and the system forgets it.
  // Once only.
  void Forget();

  CHeadlessWindowSystem& system_;
  WindowHandle handle_;
  WindowHandle owner_;
  std::wstring title_;
  IWindowMessageUI* handler_;
  Rect rect_, restoreRect_;
  Rect regionRect_;
  Size regionEllipse_;
  Rect invalid_;
  Surface frame_;
  CursorShape cursor_ = CursorShape::Arrow;
  bool alive_ = true, destroying_ = false, visible_ = false, enabled_ = true, minimized_ = false,
       maximized_ = false;
  bool trackingLeave_ = false, mouseInside_ = false;
  std::vector<CHeadlessLayeredWindow*> layered_;
  std::vector<CHeadlessEdit*> edits_;
  // Set when the object is deleted; Destroy holds a copy, since a handler may
  // delete the object behind the window from its destroy messages.
  std::shared_ptr<bool> deleted_ = std::make_shared<bool>(false);
};

class CHeadlessEdit : public INativeEditUI {
 public:
  ~CHeadlessEdit() override;
  WindowHandle Handle() const override { return handle_; }
  void SetRect(const Rect& rect) override { rect_ = rect; }
  void Show(bool visible) override { visible_ = visible; }
  void SetText(const std::wstring& text) override { text_ = text; }
  std::wstring Text() const override { return text_; }
  void SetReadOnly(bool readOnly) override { readOnly_ = readOnly; }
  void SetPassword(bool password) override { password_ = password; }
  void SetPasswordChar(wchar_t character) override { passwordChar_ = character; }
  void SetNumberOnly(bool numberOnly) override { numberOnly_ = numberOnly; }
  void SetLimit(int characters) override { limit_ = characters; }
  void SetAlign(EditAlign align) override { align_ = align; }
  void SetFont(void* platformFont) override { font_ = platformFont; }
  void SetColors(Color text, Color background, bool ownColors) override {
    textColor_ = text, background_ = background, ownColors_ = ownColors;
  }
  void SelectAll() override { selectedAll_ = true; }
  void CaretToEnd() override { selectedAll_ = false; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void SetFocus() override;

  bool IsAlive() const { return parent_ != nullptr; }
  Rect GetRect() const { return rect_; }
  bool IsVisible() const { return visible_; }
  bool IsPassword() const { return password_; }
  bool IsReadOnly() const { return readOnly_; }
  bool IsNumberOnly() const { return numberOnly_; }
  bool IsEnabled() const { return enabled_; }
  bool AllSelected() const { return selectedAll_; }
  int Limit() const { return limit_; }
  EditAlign Align() const { return align_; }
  void* Font() const { return font_; }

 private:
  friend class CHeadlessWindow;
  friend class CHeadlessWindowSystem;
  CHeadlessEdit(CHeadlessWindow* parent, WindowHandle handle, int id, const Rect& rect)
      : parent_(parent), handle_(handle), id_(id), rect_(rect) {}
  void TakeChar(wchar_t character);

  CHeadlessWindow* parent_;  // null once the parent is destroyed
  WindowHandle handle_;
  int id_;
  Rect rect_;
  std::wstring text_;
  bool visible_ = true, readOnly_ = false, password_ = false, numberOnly_ = false, enabled_ = true,
       ownColors_ = true, selectedAll_ = false;
  wchar_t passwordChar_ = L'*';
  int limit_ = 0;
  EditAlign align_ = EditAlign::Left;
  void* font_ = nullptr;
  Color textColor_ = 0, background_ = 0;
  void Tell(uint32_t code);  // kCommand to the parent
};

class CHeadlessLayeredWindow : public ILayeredWindowUI {
 public:
  ~CHeadlessLayeredWindow() override;
  bool IsAlive() const override { return owner_ != nullptr; }
  void Update(const Surface& pixels, Point topLeft) override;
  void Move(Point topLeft) override { topLeft_ = topLeft; }
  void Show(bool visible) override { visible_ = visible && owner_; }

  const Surface& Pixels() const { return pixels_; }
  Point TopLeft() const { return topLeft_; }
  bool IsVisible() const { return visible_; }

 private:
  friend class CHeadlessWindow;
  explicit CHeadlessLayeredWindow(CHeadlessWindow* owner) : owner_(owner) {}
  CHeadlessWindow* owner_;  // null once the owner is destroyed
  Surface pixels_;
  Point topLeft_;
  bool visible_ = false;
};

}  // namespace SkinUI
