/*
 * Runs windows, messages, timers, focus and capture entirely in memory, with input supplied by
 * calls. CHeadlessWindowSystem maps handles to windows and edit fields, holds a queue of posted
 * messages under a mutex so other threads can post, and, when that queue is empty, produces paint
 * and timer messages from window state and a clock moved only by AdvanceClock. Messages go
 * PeekMessage or GetMessage, TranslateMessage, DispatchMessage, and on to a window's handler or
 * its default processing. The scripted mouse and key calls post messages carrying a snapshot of
 * the held keys, which IsKeyDown reports while that message is handled. Each window draws into its
 * own frame surface, tracks its invalid rectangle and lists the edit fields and layered windows it
 * created, and destruction removes owned windows first and then sends the destroy messages.
 */
#include "ui/headless_window.h"

#include <cstdlib>

#include <algorithm>

#include "common/png_encode.h"
#include "utils/files.h"

namespace SkinUI {
namespace {

// As the system holds short timers.
constexpr uint32_t kMinimumTimerPeriod = 10;
// Longer periods are cut to this, as the system's timers do (about 24.8 days).
constexpr uint32_t kMaximumTimerPeriod = 0x7FFFFFFF;

// An empty side is ignored, so a union with an empty invalid rectangle is just the other
// rectangle.
Rect Union(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The character a key types, as the system's translation gives it; 0 for none.
wchar_t CharacterOf(uint32_t key, bool shift) {
  switch (key) {
    // Keys that type control characters give them whatever the shift state.
    case Vk::kBack: return L'\b';
    case Vk::kTab: return L'\t';
    case Vk::kReturn: return L'\r';
    case Vk::kEscape: return 0x1B;
    case Vk::kSpace: return L' ';
    default: break;
  }
  // Letter keys arrive as upper-case codes: shifted they stay upper case, unshifted they become
  // lower case.
  if (key >= L'A' && key <= L'Z') return static_cast<wchar_t>(shift ? key : key - L'A' + L'a');
  // Shifted digits give 0, so no character follows them.
  if (key >= L'0' && key <= L'9' && !shift) return static_cast<wchar_t>(key);
  return 0;
}

}  // namespace

// --- The system -------------------------------------------------------------

CHeadlessWindowSystem::CHeadlessWindowSystem() = default;
CHeadlessWindowSystem::~CHeadlessWindowSystem() = default;

// Windows and edit fields take numbers from this one counter, so their handles never clash; it
// starts from nextHandle_ as initialised in the class.
WindowHandle CHeadlessWindowSystem::NewHandle() {
  std::lock_guard<std::mutex> lock(mutex_);
  return nextHandle_++;
}

void CHeadlessWindowSystem::Register(WindowHandle handle, CHeadlessWindow* window) {
  // The handle map is used only from the message thread, while the alive set is also read by
  // PostMessage and IsWindow from other threads and so sits under the mutex.
  windows_[handle] = window;
  std::lock_guard<std::mutex> lock(mutex_);
  alive_.insert(handle);
}

void CHeadlessWindowSystem::Unregister(WindowHandle handle) {
  windows_.erase(handle);
  // Timers are keyed by handle and id; every timer of the window goes with it.
  for (auto it = timers_.begin(); it != timers_.end();) it = it->first.first == handle ? timers_.erase(it) : ++it;
  std::lock_guard<std::mutex> lock(mutex_);
  alive_.erase(handle);
}

CHeadlessWindow* CHeadlessWindowSystem::Find(WindowHandle window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second;
}

CHeadlessEdit* CHeadlessWindowSystem::FindEdit(WindowHandle edit) const {
  const auto found = edits_.find(edit);
  return found == edits_.end() ? nullptr : found->second;
}

std::unique_ptr<INativeWindowUI> CHeadlessWindowSystem::CreateNativeWindow(const WindowCreation& creation,
                                                                           IWindowMessageUI* handler) {
  const WindowHandle handle = NewHandle();
  std::unique_ptr<CHeadlessWindow> window(new CHeadlessWindow(*this, handle, creation, handler));
  Register(handle, window.get());
  if (handler) handler->AttachNative(*window);
  // A creation handler answering -1 refuses the window, which is destroyed at once so its handle
  // is not left registered.
  if (window->SendMessage(Wm::kCreate, 0, 0) == -1) {
    window->Destroy();
    return nullptr;
  }
  const Size size = window->ClientSize();
  // The window's first size message, with the client size packed into lParam, before the caller
  // ever sees the window.
  window->SendMessage(Wm::kSize, kSizeRestored, PackPoint({size.cx, size.cy}));
  return window;
}

MessageResult CHeadlessWindowSystem::Deliver(WindowHandle window, uint32_t message, uintptr_t wParam,
                                             intptr_t lParam) {
  CHeadlessWindow* target = Find(window);
  // A handle that is not registered delivers nothing and answers 0.
  return target ? target->SendMessage(message, wParam, lParam) : 0;
}

void CHeadlessWindowSystem::Post(const QueuedMessage& message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Scripted input records the held keys at posting time, so a key read while the message is
    // handled matches when it was posted, not the current flags.
    queue_.push_back({message, true, HeldKeys()});
  }
  posted_.notify_one();
}

namespace {
// Bits of the held-keys snapshot; each maps to one key reported by IsKeyDown.
constexpr uint8_t kHeldShift = 1, kHeldControl = 2, kHeldAlt = 4, kHeldLeft = 8, kHeldRight = 16;
}  // namespace

uint8_t CHeadlessWindowSystem::HeldKeys() const {
  return (shiftDown_ ? kHeldShift : 0) | (controlDown_ ? kHeldControl : 0) | (altDown_ ? kHeldAlt : 0) |
         (leftDown_ ? kHeldLeft : 0) | (rightDown_ ? kHeldRight : 0);
}

// Reads keysNow_, the snapshot taken from the last input message dequeued, not the live flags set
// by the scripted calls.
bool CHeadlessWindowSystem::IsKeyDown(uint32_t virtualKey) const {
  switch (virtualKey) {
    case Vk::kShift: return keysNow_ & kHeldShift;
    case Vk::kControl: return keysNow_ & kHeldControl;
    case Vk::kMenu: return keysNow_ & kHeldAlt;
    case Vk::kLButton: return keysNow_ & kHeldLeft;
    case Vk::kRButton: return keysNow_ & kHeldRight;
    default: return false;
  }
}

bool CHeadlessWindowSystem::PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                                        intptr_t lParam) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Posting to a destroyed or unknown handle fails and queues nothing.
    if (!alive_.count(window)) return false;
    queue_.push_back({{window, message, wParam, lParam}});
  }
  posted_.notify_one();
  return true;
}

bool CHeadlessWindowSystem::IsWindow(WindowHandle window) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return alive_.count(window) != 0;
}

void CHeadlessWindowSystem::PostQuitMessage(int exitCode) {
  {
    // Any thread: no input state goes with it.
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({{0, Wm::kQuit, static_cast<uintptr_t>(exitCode), 0}});
  }
  posted_.notify_one();
}

// Generated messages come only after the queue is empty; paint goes before timers, for the first
// visible, not minimised window with an invalid area.
bool CHeadlessWindowSystem::NextGenerated(QueuedMessage& message) {
  for (const auto& [handle, window] : windows_) {
    if (window->visible_ && !window->minimized_ && !window->invalid_.IsEmpty()) {
      message = {handle, Wm::kPaint, 0, 0};
      return true;
    }
  }
  // The timer that came due first; it fires once however long ago that was.
  Timer* due = nullptr;
  const std::pair<WindowHandle, uint32_t>* key = nullptr;
  for (auto& [id, timer] : timers_) {
    // Compared as a signed difference so the 32-bit clock may wrap: clock 5 against due 0xFFFFFFFE
    // gives 7, which counts as due.
    if (static_cast<int32_t>(clock_ - timer.due) < 0) continue;
    // Among due timers the one with the earliest due time fires, by the same wrap-safe comparison.
    if (!due || static_cast<int32_t>(timer.due - due->due) < 0) due = &timer, key = &id;
  }
  if (!due) return false;
  // The next due time counts from now, so missed periods collapse into one firing: period 10, due
  // 100, clock 135 fires once and is next due at 145.
  due->due = clock_ + due->period;
  message = {key->first, Wm::kTimer, key->second, 0};
  return true;
}

bool CHeadlessWindowSystem::PeekMessage(QueuedMessage& message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!queue_.empty()) {
      message = queue_.front().message;
      // Only input messages replace the snapshot, so posted or generated messages leave the last
      // input's keys in place.
      if (queue_.front().input) keysNow_ = queue_.front().keys;
      queue_.pop_front();
      return true;
    }
  }
  return NextGenerated(message);
}

bool CHeadlessWindowSystem::GetMessage(QueuedMessage& message) {
  for (;;) {
    // A quit message is taken from the queue and ends the loop by returning false.
    if (PeekMessage(message)) return message.message != Wm::kQuit;
    // Nothing here can change without a post from another thread.
    std::unique_lock<std::mutex> lock(mutex_);
    posted_.wait(lock, [this] { return !queue_.empty(); });
  }
}

void CHeadlessWindowSystem::TranslateMessage(const QueuedMessage& message) {
  if (message.message != Wm::kKeyDown && message.message != Wm::kSysKeyDown) return;
  // Shift as it was held when the key went down.
  const wchar_t character = CharacterOf(static_cast<uint32_t>(message.wParam), IsKeyDown(Vk::kShift));
  if (!character) return;
  const uint32_t type = message.message == Wm::kSysKeyDown ? Wm::kSysChar : Wm::kChar;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Put at the front so the character is handled right after its key-down, before anything
    // queued later.
    queue_.push_front({{message.window, type, static_cast<uintptr_t>(character), message.lParam}});
  }
}

void CHeadlessWindowSystem::DispatchMessage(const QueuedMessage& message) {
  // Messages for an edit field never reach a window handler; the field takes only characters, and
  // anything else sent to it is dropped.
  if (CHeadlessEdit* edit = FindEdit(message.window)) {
    if (message.message == Wm::kChar) edit->TakeChar(static_cast<wchar_t>(message.wParam));
    return;
  }
  Deliver(message.window, message.message, message.wParam, message.lParam);
}

int CHeadlessWindowSystem::RunUntilIdle(int limit) {
  int count = 0;
  QueuedMessage message;
  while (count < limit && PeekMessage(message)) {
    if (message.message == Wm::kQuit) {  // left for the loop that ends on it
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_front({message});
      break;
    }
    // Translation queues the character before the key-down itself is dispatched, the same order
    // the system's loop uses.
    TranslateMessage(message);
    DispatchMessage(message);
    ++count;
  }
  return count;
}

// Ends the process at once without running destructors or exit handlers.
void CHeadlessWindowSystem::ExitProcess(int code) { std::_Exit(code); }

void CHeadlessWindowSystem::AdvanceClock(uint32_t ms) { clock_ += ms; }

int CHeadlessWindowSystem::MessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                                      uint32_t flags) {
  messageBoxCalls_.push_back({owner, text, caption, flags});
  // With no scripted answers left every message box answers OK; each call is recorded either way.
  if (messageBoxAnswers_.empty()) return kIdOk;
  const int answer = messageBoxAnswers_.front();
  messageBoxAnswers_.erase(messageBoxAnswers_.begin());
  return answer;
}

std::optional<std::wstring> CHeadlessWindowSystem::BrowseForFolder(WindowHandle, const std::wstring&) {
  // Scripted folder choices are used in order; when they run out the browse is cancelled.
  if (folderChoices_.empty()) return std::nullopt;
  std::optional<std::wstring> choice = std::move(folderChoices_.front());
  folderChoices_.pop_front();
  return choice;
}

// --- Scripted input ---------------------------------------------------------

uintptr_t CHeadlessWindowSystem::MouseKeyState() const {
  // The button and modifier bits that mouse messages carry in wParam, from the live flags.
  return (leftDown_ ? kMkLButton : 0) | (rightDown_ ? kMkRButton : 0) | (shiftDown_ ? kMkShift : 0) |
         (controlDown_ ? kMkControl : 0);
}

void CHeadlessWindowSystem::PostMouse(WindowHandle window, Point point, uint32_t message, uintptr_t extra) {
  const CHeadlessWindow* from = Find(window);
  // While a window holds the capture, mouse input goes to it instead of the window under the
  // pointer.
  const WindowHandle target = capture_ ? capture_ : window;
  const CHeadlessWindow* to = Find(target);
  // Input aimed at or captured by a disabled window is dropped, as is any aimed at an unknown
  // handle.
  if (!from || !to || !to->enabled_) return;
  // The point moves from the source window's client to the target's: (5, 5) in a window at (100,
  // 100) with capture held by one at (50, 60) becomes (55, 45).
  const Point at{point.x + from->rect_.left - to->rect_.left, point.y + from->rect_.top - to->rect_.top};
  Post({target, message, MouseKeyState() | extra, PackPoint(at)});
}

void CHeadlessWindowSystem::MoveMouse(WindowHandle window, Point point) {
  const CHeadlessWindow* under = Find(window);
  if (!under) return;
  const Point screen{point.x + under->rect_.left, point.y + under->rect_.top};
  // Every window's inside flag is updated from the screen point, not only the one named.
  for (const auto& [handle, other] : windows_) {
    const bool inside = other->visible_ && Contains(other->rect_, screen);
    // A leave is posted only once for each request to track it, and the request is then used up.
    if (other->mouseInside_ && !inside && other->trackingLeave_) {
      other->trackingLeave_ = false;
      Post({handle, Wm::kMouseLeave, 0, 0});
    }
    other->mouseInside_ = inside;
  }
  // The move is posted after any leave notices, so handlers see leaving before the new move.
  PostMouse(window, point, Wm::kMouseMove);
}

void CHeadlessWindowSystem::PressLeft(WindowHandle window, Point point) {
  leftDown_ = true;
  PostMouse(window, point, Wm::kLButtonDown);
}

void CHeadlessWindowSystem::ReleaseLeft(WindowHandle window, Point point) {
  leftDown_ = false;
  PostMouse(window, point, Wm::kLButtonUp);
}

void CHeadlessWindowSystem::Click(WindowHandle window, Point point) {
  MoveMouse(window, point);
  PressLeft(window, point);
  ReleaseLeft(window, point);
}

void CHeadlessWindowSystem::DoubleClickLeft(WindowHandle window, Point point) {
  // Down, up, double-click, up: the same order the system reports a double click in.
  Click(window, point);
  leftDown_ = true;
  PostMouse(window, point, Wm::kLButtonDblClk);
  ReleaseLeft(window, point);
}

void CHeadlessWindowSystem::PressRight(WindowHandle window, Point point) {
  rightDown_ = true;
  PostMouse(window, point, Wm::kRButtonDown);
}

void CHeadlessWindowSystem::ReleaseRight(WindowHandle window, Point point) {
  rightDown_ = false;
  PostMouse(window, point, Wm::kRButtonUp);
}

void CHeadlessWindowSystem::Wheel(WindowHandle window, Point point, int delta) {
  // The wheel's point is in screen coordinates, as the system gives it.
  const CHeadlessWindow* under = Find(window);
  if (!under || !under->enabled_) return;
  const Point screen{point.x + under->rect_.left, point.y + under->rect_.top};
  // The wheel delta sits in the high word as a 16-bit two's-complement value: -120 becomes 0xFF88.
  const uintptr_t state = MouseKeyState() | (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16);
  Post({window, Wm::kMouseWheel, state, PackPoint(screen)});
}

bool CHeadlessWindowSystem::FocusTakesKeys() const {
  // A focused edit field takes keys even though it has no window entry.
  if (FindEdit(focus_)) return true;
  const CHeadlessWindow* window = Find(focus_);
  return window && window->enabled_;
}

void CHeadlessWindowSystem::PressKey(uint32_t virtualKey) {
  // Modifier flags change even when nothing has focus, so later input still carries them.
  if (virtualKey == Vk::kShift) shiftDown_ = true;
  if (virtualKey == Vk::kControl) controlDown_ = true;
  if (virtualKey == Vk::kMenu) altDown_ = true;
  if (!FocusTakesKeys()) return;
  // Repeat count 1 in the low bits, plus bit 29 when Alt is held, which also turns the message
  // into a system key-down.
  const intptr_t lParam = 1 | (altDown_ ? (1 << 29) : 0);
  Post({focus_, altDown_ ? Wm::kSysKeyDown : Wm::kKeyDown, virtualKey, lParam});
}

void CHeadlessWindowSystem::ReleaseKey(uint32_t virtualKey) {
  // Read before the flags change, so releasing Alt itself still sends a system key-up.
  const bool alt = altDown_;
  if (virtualKey == Vk::kShift) shiftDown_ = false;
  if (virtualKey == Vk::kControl) controlDown_ = false;
  if (virtualKey == Vk::kMenu) altDown_ = false;
  if (!FocusTakesKeys()) return;
  // Repeat count 1 with bits 30 and 31 set for a key that was down and is now going up, plus bit
  // 29 when Alt was held.
  const intptr_t lParam = static_cast<intptr_t>(0xC0000001u | (alt ? (1u << 29) : 0));
  Post({focus_, alt ? Wm::kSysKeyUp : Wm::kKeyUp, virtualKey, lParam});
}

void CHeadlessWindowSystem::TypeChar(wchar_t character) {
  if (!FocusTakesKeys()) return;
  // Typed directly, so it bypasses translation and needs no key-down before it.
  Post({focus_, altDown_ ? Wm::kSysChar : Wm::kChar, static_cast<uintptr_t>(character),
        1 | (altDown_ ? (1 << 29) : 0)});
}

void CHeadlessWindowSystem::TypeKey(uint32_t virtualKey) {
  PressKey(virtualKey);
  ReleaseKey(virtualKey);
}

void CHeadlessWindowSystem::SetFocusTo(WindowHandle handle) {
  // Focusing the window that already has it sends nothing.
  if (focus_ == handle) return;
  const WindowHandle old = focus_;
  // Focus moves before any notice is sent, so handlers of the kill-focus already see the new
  // owner.
  focus_ = handle;
  // An edit field tells its parent; the parent may destroy it meanwhile.
  if (CHeadlessEdit* edit = FindEdit(old); edit && edit->parent_) edit->Tell(kEditKillFocus);
  else if (old) Deliver(old, Wm::kKillFocus, handle, 0);
  // Set-focus is sent only if focus still rests on the new window after the kill-focus handlers
  // have run.
  if (handle && focus_ == handle) Deliver(handle, Wm::kSetFocus, old, 0);
}

void CHeadlessWindowSystem::SetCaptureTo(WindowHandle handle) {
  const WindowHandle old = capture_;
  capture_ = handle;
  // Only the window losing the capture is told; releasing to 0 with no previous holder sends
  // nothing.
  if (old && old != handle) Deliver(old, Wm::kCaptureChanged, 0, static_cast<intptr_t>(handle));
}

// --- Windows ----------------------------------------------------------------

CHeadlessWindow::CHeadlessWindow(CHeadlessWindowSystem& system, WindowHandle handle,
                                 const WindowCreation& creation, IWindowMessageUI* handler)
    : system_(system), handle_(handle), owner_(creation.owner), title_(creation.title), handler_(handler),
      rect_(creation.rect), restoreRect_(creation.rect),
      frame_(creation.rect.Width(), creation.rect.Height()) {}

// Deleting a live window destroys it first, sending the usual messages.
CHeadlessWindow::~CHeadlessWindow() {
  if (!destroying_) {
    Destroy();
    return;
  }
  // Deleted from one of its own destroy messages: the destruction under way
  // cannot finish, so it ends here.
  *deleted_ = true;
  Forget();
}

void CHeadlessWindow::Destroy() {
  // A handler may destroy its window again while it is being destroyed, or
  // delete the object behind it.
  if (!alive_ || destroying_) return;
  destroying_ = true;
  // A copy of the shared flag outlives this object, so Destroy can still read it after a handler
  // deleted the window.
  const std::shared_ptr<bool> deleted = deleted_;
  // Windows it owns go first, as on the system.
  std::vector<CHeadlessWindow*> owned;
  // Owned windows are collected first because destroying each one removes it from the map being
  // walked.
  for (const auto& [handle, window] : system_.windows_)
    if (window->owner_ == handle_) owned.push_back(window);
  // Each owned window destroys its own owned windows the same way, so the whole tree below goes
  // before this one.
  for (CHeadlessWindow* window : owned) window->Destroy();
  if (*deleted) return;

  // Each message below may reach a handler that deletes this object.
  if (system_.capture_ == handle_) system_.SetCaptureTo(0);
  if (*deleted) return;
  // Focus on one of this window's edit fields is taken away as well, which tells the field's
  // parent, this window, that it lost focus.
  for (CHeadlessEdit* edit : edits_)
    if (system_.focus_ == edit->handle_) {
      system_.SetFocusTo(0);
      break;
    }
  if (*deleted) return;
  if (system_.focus_ == handle_) system_.SetFocusTo(0);
  if (*deleted) return;
  SendMessage(Wm::kDestroy, 0, 0);
  if (*deleted) return;
  SendMessage(Wm::kNcDestroy, 0, 0);
  if (*deleted) return;
  // Unregistering comes last, after the non-client destroy, so handlers of the destroy messages
  // can still post and find the window.
  Forget();
}

void CHeadlessWindow::Forget() {
  if (!alive_) return;
  alive_ = false;
  visible_ = false;
  // What it handed out stays with its owners, dead; the window forgets it.
  for (CHeadlessLayeredWindow* layered : layered_) {
    layered->owner_ = nullptr;
    layered->visible_ = false;
  }
  layered_.clear();
  for (CHeadlessEdit* edit : edits_) {
    system_.edits_.erase(edit->handle_);
    edit->parent_ = nullptr;
  }
  edits_.clear();
  system_.Unregister(handle_);
}

MessageResult CHeadlessWindow::SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // A forgotten window answers 0 to everything except the final non-client destroy.
  if (!alive_ && message != Wm::kNcDestroy) return 0;
  return handler_ ? handler_->HandleMessage(message, wParam, lParam) : DefaultProcessing(message, wParam, lParam);
}

MessageResult CHeadlessWindow::DefaultProcessing(uint32_t message, uintptr_t wParam, intptr_t) {
  // Without a handler, closing destroys the window and painting validates it.
  if (message == Wm::kClose) Destroy();
  if (message == Wm::kPaint) invalid_ = {};
  if (message == Wm::kSysCommand) {
    // The low four bits of a system command are masked away before matching.
    switch (wParam & 0xFFF0) {
      case kScMinimize: Show(ShowCommand::Minimize); break;
      case kScMaximize: Show(ShowCommand::Maximize); break;
      case kScRestore: Show(ShowCommand::Restore); break;
      // Closing is posted, so the window is destroyed later from the queue, not inside this call.
      case kScClose: system_.PostMessage(handle_, Wm::kClose, 0, 0); break;
      default: break;
    }
  }
  return 0;
}

void CHeadlessWindow::Resize(const Rect& rect, uintptr_t sizeKind) {
  if (!alive_) return;
  const Rect old = rect_;
  // A rectangle with right below left or bottom above top becomes zero-sized at its top-left
  // corner.
  rect_ = {rect.left, rect.top, std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  if (rect_.left != old.left || rect_.top != old.top) SendMessage(Wm::kMove, 0, PackPoint({rect_.left, rect_.top}));
  // A maximise or minimise kind sends the size message even when the size is unchanged.
  if (rect_.Width() != old.Width() || rect_.Height() != old.Height() || sizeKind != kSizeRestored) {
    // A new frame surface discards the old pixels, so the whole client is invalidated for
    // repainting.
    frame_ = Surface(rect_.Width(), rect_.Height());
    invalid_ = {};
    Invalidate({0, 0, rect_.Width(), rect_.Height()});
    SendMessage(Wm::kSize, sizeKind, PackPoint({rect_.Width(), rect_.Height()}));
  }
}

void CHeadlessWindow::SetWindowRect(const Rect& rect, bool activate) {
  // An explicit rectangle ends the maximised or minimised state.
  maximized_ = minimized_ = false;
  Resize(rect, kSizeRestored);
  if (activate) SetKeyboardFocus();
}

void CHeadlessWindow::Show(ShowCommand command) {
  if (!alive_) return;
  const Size size = ClientSize();
  switch (command) {
    case ShowCommand::Hide:
      // Hiding an already hidden window sends nothing.
      if (!visible_) return;
      visible_ = false;
      SendMessage(Wm::kShowWindow, 0, 0);
      return;
    case ShowCommand::Show:
    case ShowCommand::ShowNoActivate:
      if (!visible_) {
        visible_ = true;
        SendMessage(Wm::kShowWindow, 1, 0);
        Invalidate({0, 0, size.cx, size.cy});
      }
      // Only Show, not ShowNoActivate, takes focus, and only when the window is enabled.
      if (command == ShowCommand::Show && enabled_) SetKeyboardFocus();
      return;
    case ShowCommand::Minimize:
      visible_ = true;
      // Minimising keeps the rectangle and sends a size message with zero width and height.
      if (minimized_) return;
      minimized_ = true;
      SendMessage(Wm::kSize, kSizeMinimized, 0);
      return;
    case ShowCommand::Maximize:
      visible_ = true;
      minimized_ = false;
      if (maximized_) return;
      // The rectangle to come back to is saved before the window takes the work area.
      restoreRect_ = rect_;
      maximized_ = true;
      Resize(system_.workArea_, kSizeMaximized);
      return;
    case ShowCommand::Restore:
      visible_ = true;
      if (minimized_) {
        minimized_ = false;
        Invalidate({0, 0, size.cx, size.cy});
        // Restoring from minimised returns to whichever of maximised or normal it was before.
        SendMessage(Wm::kSize, maximized_ ? kSizeMaximized : kSizeRestored, PackPoint({size.cx, size.cy}));
      } else if (maximized_) {
        maximized_ = false;
        Resize(restoreRect_, kSizeRestored);
      }
      return;
  }
}

void CHeadlessWindow::Enable(bool enabled) {
  // An unchanged state sends no enable message.
  if (!alive_ || enabled_ == enabled) return;
  enabled_ = enabled;
  SendMessage(Wm::kEnable, enabled ? 1 : 0, 0);
}

void CHeadlessWindow::SetRoundRegion(const Rect& rect, Size ellipse) {
  regionRect_ = rect;
  regionEllipse_ = ellipse;
}

// Pixel centres inside the rounded rectangle: its sides, and in the corners
// the quarter ellipses of half the corner ellipse's width and height.
bool CHeadlessWindow::RegionContains(Point point) const {
  // With no region set every point counts as inside.
  if (regionRect_.IsEmpty()) return true;
  if (!Contains(regionRect_, point)) return false;
  // The corner radii are half the ellipse's width and height.
  const double rx = regionEllipse_.cx / 2.0, ry = regionEllipse_.cy / 2.0;
  if (rx <= 0 || ry <= 0) return true;
  // Tested at the pixel's centre: in a 0,0,100,100 region with a 20 by 20 ellipse, pixel (0, 0)
  // gives dx = dy = -0.95, sum 1.805, outside; pixel (5, 5) gives -0.45 each, sum 0.405, inside.
  const double x = point.x + 0.5, y = point.y + 0.5;
  // The point is clamped to the inner rectangle, so outside the corners the distance is zero and
  // the point counts as inside.
  const double cx = x < regionRect_.left + rx ? regionRect_.left + rx
                    : x > regionRect_.right - rx ? regionRect_.right - rx : x;
  const double cy = y < regionRect_.top + ry ? regionRect_.top + ry
                    : y > regionRect_.bottom - ry ? regionRect_.bottom - ry : y;
  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

void CHeadlessWindow::Invalidate(const Rect& rect) {
  if (!alive_) return;
  // Clipped to the client area, so areas beyond the window add nothing to the paint.
  const Rect part = Intersect(rect, {0, 0, rect_.Width(), rect_.Height()});
  if (!part.IsEmpty()) invalid_ = Union(invalid_, part);
}

Rect CHeadlessWindow::BeginPaint() {
  const Rect part = invalid_;
  // Validated as soon as painting starts, so an invalidation made while painting causes another
  // paint.
  invalid_ = {};
  return part;
}

void CHeadlessWindow::Present(const Surface& buffer, const Rect& part) {
  // Copies only where the part, the frame and the buffer all overlap.
  const Rect area = Intersect(Intersect(part, frame_.Bounds()), buffer.Bounds());
  if (area.IsEmpty()) return;
  for (int y = area.top; y < area.bottom; ++y)
    std::copy(buffer.Row(y) + area.left, buffer.Row(y) + area.right, frame_.Row(y) + area.left);
}

bool SaveSurfacePng(const Surface& surface, const std::wstring& path) {
  if (surface.Width() <= 0 || surface.Height() <= 0) return false;
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(surface.Width()) * surface.Height() * 4);
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      const uint32_t p = surface.Row(y)[x];
      // Pixels are stored with alpha in the top byte and colour premultiplied by it.
      const uint32_t a = p >> 24;
      // Back from premultiplied to straight colour, rounded.
      const auto straight = [a](uint32_t c) { return a ? static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : 0; };
      rgba.push_back(straight((p >> 16) & 0xFF));
      rgba.push_back(straight((p >> 8) & 0xFF));
      rgba.push_back(straight(p & 0xFF));
      rgba.push_back(static_cast<uint8_t>(a));
    }
  // The straight-colour bytes go to the encoder in red, green, blue, alpha order, four per pixel.
  const std::vector<uint8_t> png = Art::EncodePngRgba(surface.Width(), surface.Height(), rgba);
  return Utils::WriteFileBytes(path, std::string(png.begin(), png.end()));
}

bool CHeadlessWindow::SaveFramePng(const std::wstring& path) const { return SaveSurfacePng(frame_, path); }

void CHeadlessWindow::SetCapture() {
  if (alive_) system_.SetCaptureTo(handle_);
}

void CHeadlessWindow::ReleaseCapture() {
  if (system_.capture_ == handle_) system_.SetCaptureTo(0);
}

bool CHeadlessWindow::HasCapture() const { return alive_ && system_.capture_ == handle_; }

void CHeadlessWindow::SetKeyboardFocus() {
  if (alive_) system_.SetFocusTo(handle_);
}

bool CHeadlessWindow::HasKeyboardFocus() const { return alive_ && system_.focus_ == handle_; }

bool CHeadlessWindow::SetTimer(uint32_t id, uint32_t periodMs) {
  if (!alive_) return false;
  // Periods are clamped into the system's range: 0 becomes 10.
  const uint32_t period = std::clamp(periodMs, kMinimumTimerPeriod, kMaximumTimerPeriod);
  // Setting an id that already exists replaces its period and restarts its due time from now.
  system_.timers_[{handle_, id}] = {period, system_.clock_ + period};
  return true;
}

void CHeadlessWindow::BringToFront() {
  if (!alive_) return;
  // A minimised window is restored before being shown and focused.
  if (IsMinimized()) Show(ShowCommand::Restore);
  Show(ShowCommand::Show);
  system_.SetFocusTo(handle_);
}

void CHeadlessWindow::FocusOwner() {
  // Focus moves to the owner only while its handle is still registered.
  if (owner_ && system_.Find(owner_)) system_.SetFocusTo(owner_);
}

void CHeadlessWindow::KillTimer(uint32_t id) { system_.timers_.erase({handle_, id}); }

std::unique_ptr<INativeEditUI> CHeadlessWindow::CreateEdit(int id, const Rect& rect) {
  if (!alive_) return nullptr;
  // The edit gets its own handle from the shared counter, so keys sent to that handle reach the
  // field, not a window.
  std::unique_ptr<CHeadlessEdit> edit(new CHeadlessEdit(this, system_.NewHandle(), id, rect));
  edits_.push_back(edit.get());
  system_.edits_[edit->handle_] = edit.get();
  return edit;
}

std::unique_ptr<ILayeredWindowUI> CHeadlessWindow::CreateLayeredWindow() {
  if (!alive_) return nullptr;
  std::unique_ptr<CHeadlessLayeredWindow> layered(new CHeadlessLayeredWindow(this));
  layered_.push_back(layered.get());
  return layered;
}

// --- Edit fields and layered windows ----------------------------------------

CHeadlessEdit::~CHeadlessEdit() {
  // A field whose window was forgotten has already been removed from every table.
  if (!parent_) return;
  CHeadlessWindowSystem& system = parent_->system_;
  // Losing focus as it goes tells its parent through the field's kill-focus notice.
  if (system.focus_ == handle_) system.SetFocusTo(0);
  system.edits_.erase(handle_);
  auto& list = parent_->edits_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CHeadlessEdit::SetFocus() {
  if (parent_) parent_->system_.SetFocusTo(handle_);
}

void CHeadlessEdit::Tell(uint32_t code) {
  // The notice code goes in the high word and the field's id in the low word, with the field's
  // handle in lParam.
  parent_->SendMessage(Wm::kCommand, (static_cast<uintptr_t>(code) << 16) | static_cast<uint16_t>(id_),
                       static_cast<intptr_t>(handle_));
}

// A small text model: the caret stays at the end; typing replaces a
// selection of everything.
void CHeadlessEdit::TakeChar(wchar_t character) {
  if (!parent_ || !enabled_) return;
  // Return is reported to the parent even for a read-only field, and adds no text.
  if (character == L'\r') {
    Tell(kEditReturn);  // may destroy this field
    return;
  }
  if (readOnly_) return;
  // When everything is selected, typing starts from empty text, so the character replaces it all.
  std::wstring text = selectedAll_ ? std::wstring() : text_;
  if (character == L'\b') {
    // Backspace clears a whole selection; on empty text it changes nothing and sends no notice.
    if (selectedAll_) text.clear();
    else if (text.empty()) return;
    else text.pop_back();
  } else if (character >= L' ' && (!numberOnly_ || (character >= L'0' && character <= L'9')) &&
             (limit_ <= 0 || static_cast<int>(text.size()) < limit_)) {
    text += character;
  } else {
    return;
  }
  selectedAll_ = false;
  text_ = text;
  Tell(kEditChanged);  // may destroy this field
}

CHeadlessLayeredWindow::~CHeadlessLayeredWindow() {
  // A layered window whose owner was forgotten is no longer in any list.
  if (!owner_) return;
  auto& list = owner_->layered_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CHeadlessLayeredWindow::Update(const Surface& pixels, Point topLeft) {
  // Updates after the owner is forgotten are ignored, so the last pixels and position stay.
  if (!owner_) return;
  pixels_ = pixels;
  topLeft_ = topLeft;
}

}  // namespace SkinUI
