// The Win32 backend of the native-window interface: a real window per
// INativeWindowUI (the whole window is client area), its off-screen buffer
// presented through a DIB section, the EDIT control as the native text
// field, and layered pop-ups for drop shadows.
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ui/window_system.h"
#include "utils/com_apartment.h"

namespace SkinUI {
namespace {

static_assert(sizeof(MinMaxInfo) == sizeof(MINMAXINFO), "MinMaxInfo is the system's record");
static_assert(sizeof(Point) == sizeof(POINT), "points are the system's");

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }
HWND Hwnd(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }
WindowHandle Handle(HWND hwnd) { return reinterpret_cast<WindowHandle>(hwnd); }
COLORREF Rgb(Color color) { return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF); }

// A 32-bit top-down DIB section holding a surface's pixels.
class DibSection {
 public:
  ~DibSection() { Reset(); }
  // The pixels of `surface` in the section (made anew when the size changes).
  bool Load(const Surface& surface) {
    // The section is rebuilt only when there is none yet or the surface's size has changed;
    // otherwise the existing section is reused and only the pixels are copied. A 300×200 surface
    // followed by another 300×200 surface reuses the section, and a 301×200 one rebuilds it.
    if (!bitmap_ || width_ != surface.Width() || height_ != surface.Height()) {
      Reset();
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      info.bmiHeader.biWidth = surface.Width();
      // A negative height makes the section top-down, so its first row is the top of the image and
      // the surface's pixels can be copied in one block.
      info.bmiHeader.biHeight = -surface.Height();
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
      // Reset has already run, so a failed creation leaves the section empty and the next Load
      // tries again.
      if (!bitmap_) return false;
      width_ = surface.Width(), height_ = surface.Height();
    }
    // Copies the surface's whole pixel vector, one 32-bit word per pixel, straight into the
    // section's memory.
    std::memcpy(bits_, surface.Pixels().data(), surface.Pixels().size() * sizeof(uint32_t));
    // Completes any batched GDI work on this thread before the section is selected and blitted.
    GdiFlush();
    return true;
  }
  HBITMAP Bitmap() const { return bitmap_; }

 private:
  void Reset() {
    if (bitmap_) DeleteObject(bitmap_);
    // Zeroing the size as well forces the next Load to create a new section.
    bitmap_ = nullptr, bits_ = nullptr, width_ = height_ = 0;
  }
  HBITMAP bitmap_ = nullptr;
  void* bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

class Win32Window;

// --- The native text field -------------------------------------------------

constexpr wchar_t kEditProperty[] = L"KelvraEditField";

// A subclassed EDIT child of a Win32Window. The parent keeps a raw pointer to it in its edits_
// list, so Dispatch can drop program-made change notices and answer the field's colour messages.
class Win32Edit final : public INativeEditUI {
 public:
  Win32Edit(Win32Window* parent, HWND parentHwnd, int id, const Rect& rect);
  ~Win32Edit() override;
  WindowHandle Handle() const override { return Handle_(); }
  void SetRect(const Rect& r) override {
    if (hwnd_) MoveWindow(hwnd_, r.left, r.top, r.Width(), r.Height(), TRUE);
  }
  void Show(bool visible) override {
    if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
  void SetText(const std::wstring& text) override {
    if (!hwnd_) return;
    // SetWindowTextW sends EN_CHANGE to the parent synchronously, and Dispatch checks this flag
    // while that notice is on its way.
    settingText_ = true;  // the change notice this causes is not the user's
    SetWindowTextW(hwnd_, text.c_str());
    settingText_ = false;
  }
  std::wstring Text() const override {
    if (!hwnd_) return {};
    // The buffer has one extra slot for the terminating NUL and is cut to the count actually
    // copied. For "abc" the buffer holds 4 characters and GetWindowTextW returns 3.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  void SetReadOnly(bool readOnly) override {
    if (hwnd_) SendMessageW(hwnd_, EM_SETREADONLY, readOnly, 0);
  }
  void SetPassword(bool password) override {
    password_ = password;
    ApplyPassword();
  }
  void SetPasswordChar(wchar_t character) override {
    passwordChar_ = character;
    ApplyPassword();
  }
  void SetNumberOnly(bool numberOnly) override { SetStyle(ES_NUMBER, numberOnly ? ES_NUMBER : 0); }
  void SetLimit(int characters) override {
    // Zero or a negative count becomes 0, which EM_SETLIMITTEXT takes as the system's largest
    // limit.
    if (hwnd_) SendMessageW(hwnd_, EM_SETLIMITTEXT, characters > 0 ? characters : 0, 0);
  }
  void SetAlign(EditAlign align) override {
    // The mask clears all three alignment bits before exactly one of them is set again.
    SetStyle(ES_LEFT | ES_CENTER | ES_RIGHT,
             align == EditAlign::Center ? ES_CENTER : align == EditAlign::Right ? ES_RIGHT : ES_LEFT);
  }
  void SetFont(void* platformFont) override {
    if (hwnd_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(platformFont), TRUE);
  }
  // The brush is rebuilt on every call. With ownColors no brush is kept, so Colors answers null
  // and the system paints the field.
  void SetColors(Color text, Color background, bool ownColors) override {
    textColor_ = text, background_ = background, ownColors_ = ownColors;
    if (brush_) DeleteObject(brush_);
    brush_ = ownColors ? nullptr : CreateSolidBrush(Rgb(background));
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
  }
  void SelectAll() override {
    if (hwnd_) SendMessageW(hwnd_, EM_SETSEL, 0, -1);
  }
  void CaretToEnd() override {
    if (!hwnd_) return;
    const int length = GetWindowTextLengthW(hwnd_);
    SendMessageW(hwnd_, EM_SETSEL, length, length);
  }
  void SetEnabled(bool enabled) override {
    if (hwnd_) EnableWindow(hwnd_, enabled);
  }
  void SetFocus() override {
    if (hwnd_) ::SetFocus(hwnd_);
  }

  HWND Hwnd() const { return hwnd_; }
  bool SettingText() const { return settingText_; }
  // The field's colours for the parent's WM_CTLCOLOREDIT; none: the system's.
  HBRUSH Colors(HDC dc) const {
    // The text is drawn transparently over the returned brush, which fills the field's background.
    if (ownColors_ || !brush_) return nullptr;
    SetTextColor(dc, Rgb(textColor_));
    SetBkColor(dc, Rgb(background_));
    SetBkMode(dc, TRANSPARENT);
    return brush_;
  }
  // Called by the parent on WM_NCDESTROY. The child dies with its parent, so the handle is
  // dropped, and parent_ is cleared so the destructor never calls Forget on a gone parent.
  void ParentGone() { parent_ = nullptr, hwnd_ = nullptr; }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  WindowHandle Handle_() const { return reinterpret_cast<WindowHandle>(hwnd_); }
  void SetStyle(LONG_PTR mask, LONG_PTR bits) {
    if (!hwnd_) return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    SetWindowLongPtrW(hwnd_, GWL_STYLE, (style & ~mask) | bits);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  void ApplyPassword() {
    if (!hwnd_) return;
    // A password character of 0 shows the text in the clear.
    SendMessageW(hwnd_, EM_SETPASSWORDCHAR, password_ ? passwordChar_ : 0, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }

  // Becomes null after ParentGone.
  Win32Window* parent_;
  HWND hwnd_ = nullptr;
  HWND parentHwnd_;
  int id_;
  // The EDIT class's procedure, saved by the subclassing in the constructor and called by
  // Procedure for everything it does not handle itself.
  WNDPROC original_ = nullptr;
  bool settingText_ = false, password_ = false, ownColors_ = true;
  wchar_t passwordChar_ = L'*';
  Color textColor_ = 0, background_ = 0;
  HBRUSH brush_ = nullptr;
};

// --- The drop shadow's window ----------------------------------------------

constexpr wchar_t kShadowClass[] = L"SkinShadowWnd";

LRESULT CALLBACK ShadowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Clicking a shadow never activates it, so the focus stays with the window it belongs to.
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterShadowClass() {
  // The registration runs once per process, and its result, failure included, is kept for every
  // later call. A class that already exists counts as registered.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ShadowProcedure;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kShadowClass;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

class Win32Layered final : public ILayeredWindowUI {
 public:
  explicit Win32Layered(HWND owner) {
    if (!RegisterShadowClass()) return;
    // Layered and transparent, so clicks pass through it; it never takes activation. It is owned
    // by `owner` and has no size until the first Update.
    hwnd_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, kShadowClass, nullptr, WS_POPUP, 0,
                            0, 0, 0, owner, nullptr, Instance(), nullptr);
  }
  ~Win32Layered() override {
    if (IsAlive()) DestroyWindow(hwnd_);
  }
  bool IsAlive() const override { return hwnd_ && IsWindow(hwnd_); }
  void Update(const Surface& pixels, Point topLeft) override {
    // An empty surface, a dead window or a failed DIB load leaves the shadow as it was.
    if (!IsAlive() || pixels.Width() <= 0 || pixels.Height() <= 0 || !dib_.Load(pixels)) return;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, dib_.Bitmap());
    POINT position{topLeft.x, topLeft.y}, origin{0, 0};
    SIZE size{pixels.Width(), pixels.Height()};
    // Source-over with constant alpha 255 and per-pixel alpha from the bitmap. UpdateLayeredWindow
    // expects such pixels premultiplied by their alpha.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Position, size and content are set in one call.
    UpdateLayeredWindow(hwnd_, nullptr, &position, &size, memory, &origin, 0, &blend, ULW_ALPHA);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  void Move(Point topLeft) override {
    if (IsAlive())
      SetWindowPos(hwnd_, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void Show(bool visible) override {
    if (IsAlive()) ShowWindow(hwnd_, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
  }

 private:
  HWND hwnd_ = nullptr;
  DibSection dib_;
};

// --- Top-level windows -----------------------------------------------------

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The object exists before its HWND. WindowProcedure joins the two on WM_NCCREATE through the
// creation parameter, and Dispatch separates them on WM_NCDESTROY.
class Win32Window final : public INativeWindowUI {
 public:
  explicit Win32Window(IWindowMessageUI* handler) : handler_(handler) {}
  ~Win32Window() override {
    *deleted_ = true;
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    ForgetRegion();
  }

  WindowHandle Handle() const override { return SkinUI::Handle(hwnd_); }
  // alive_ is set on WM_NCCREATE and cleared on WM_NCDESTROY, so a handle the system may reuse is
  // never trusted alone.
  bool IsAlive() const override { return alive_ && hwnd_ && IsWindow(hwnd_); }
  void Destroy() override {
    if (IsAlive()) DestroyWindow(hwnd_);
  }
  void Show(ShowCommand command) override {
    // ShowCommand's enumerators map by position onto these system commands.
    static const int kCommands[] = {SW_HIDE, SW_SHOW, SW_SHOWNOACTIVATE, SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE};
    if (IsAlive()) ShowWindow(hwnd_, kCommands[static_cast<int>(command)]);
  }
  bool IsVisible() const override { return IsAlive() && IsWindowVisible(hwnd_); }
  bool IsMinimized() const override { return IsAlive() && IsIconic(hwnd_); }
  bool IsMaximized() const override { return IsAlive() && IsZoomed(hwnd_); }
  void Enable(bool enabled) override {
    if (IsAlive()) EnableWindow(hwnd_, enabled);
  }
  bool IsEnabled() const override { return IsAlive() && IsWindowEnabled(hwnd_); }
  void SetWindowRect(const Rect& r, bool activate) override {
    if (IsAlive())
      SetWindowPos(hwnd_, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE));
  }
  Rect WindowRect() const override {
    RECT r{};
    // Screen coordinates; without a window the answer is an empty rectangle at the origin.
    if (hwnd_) GetWindowRect(hwnd_, &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  // The window keeps a copy of the region it hands the system: the shadow
  // asks about hundreds of points at once, and each question to the system
  // about its copy is a round trip.
  void SetRoundRegion(const Rect& r, Size ellipse) override {
    if (!IsAlive()) return;
    ForgetRegion();
    // An empty rectangle removes the region, and the window is rectangular again.
    if (r.IsEmpty()) {
      SetWindowRgn(hwnd_, nullptr, TRUE);
      return;
    }
    HRGN region = CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, ellipse.cx, ellipse.cy);
    if (!region) return;
    // The private copy is made with RGN_COPY. If copying fails, no copy is kept and RegionContains
    // then treats every point as inside.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    if (copy && CombineRgn(copy, region, nullptr, RGN_COPY) == ERROR) {
      DeleteObject(copy);
      copy = nullptr;
    }
    // When SetWindowRgn fails, the system has not taken the region, so both regions are freed
    // here.
    if (!SetWindowRgn(hwnd_, region, TRUE)) {  // the system owns it once set
      DeleteObject(region);
      if (copy) DeleteObject(copy);
      return;
    }
    region_ = copy;
  }
  // Without a kept copy every point counts as inside.
  bool RegionContains(Point p) const override { return !region_ || PtInRegion(region_, p.x, p.y); }
  bool HasRegion() const override { return region_ != nullptr; }
  void Invalidate(const Rect& r) override {
    if (!IsAlive()) return;
    RECT area{r.left, r.top, r.right, r.bottom};
    InvalidateRect(hwnd_, &area, FALSE);
  }
  // Returns the pending update rectangle and validates it, so the system stops asking for
  // WM_PAINT. An empty result means nothing needs painting. The drawing itself reaches the screen
  // through Present.
  Rect BeginPaint() override {
    RECT r{};
    if (!IsAlive() || !GetUpdateRect(hwnd_, &r, FALSE)) return {};
    ValidateRect(hwnd_, &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  // The whole buffer is loaded into the section, but only `part` is copied, at the same
  // coordinates in the window.
  void Present(const Surface& buffer, const Rect& part) override {
    if (!IsAlive() || part.IsEmpty() || !dib_.Load(buffer)) return;
    HDC dc = GetDC(hwnd_);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, dib_.Bitmap());
    BitBlt(dc, part.left, part.top, part.Width(), part.Height(), memory, part.left, part.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(hwnd_, dc);
  }
  void SetCapture() override {
    if (IsAlive()) ::SetCapture(hwnd_);
  }
  void ReleaseCapture() override {
    if (HasCapture()) ::ReleaseCapture();
  }
  bool HasCapture() const override { return hwnd_ && GetCapture() == hwnd_; }
  void TrackMouseLeave() override {
    // The system sends one WM_MOUSELEAVE per request, so this must be called again after every
    // leave.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
    if (IsAlive()) TrackMouseEvent(&track);
  }
  void SetKeyboardFocus() override {
    if (IsAlive()) ::SetFocus(hwnd_);
  }
  bool HasKeyboardFocus() const override { return hwnd_ && GetFocus() == hwnd_; }
  void BringToFront() override {
    if (!IsAlive()) return;
    // A minimized window is restored rather than just shown.
    ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd_);
  }
  void FocusOwner() override {
    if (!IsAlive()) return;
    // The owner is tried first, then the parent.
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    if (!owner) owner = GetParent(hwnd_);
    if (owner) ::SetFocus(owner);
  }
  void SetCursor(CursorShape shape) override {
    static const LPCWSTR kCursors[] = {IDC_ARROW, IDC_HAND, IDC_IBEAM, IDC_WAIT};
    ::SetCursor(LoadCursorW(nullptr, kCursors[static_cast<int>(shape)]));
  }
  bool SetTimer(uint32_t id, uint32_t periodMs) override {
    // With no callback, each tick arrives as WM_TIMER through the window procedure.
    return IsAlive() && ::SetTimer(hwnd_, id, periodMs, nullptr) != 0;
  }
  void KillTimer(uint32_t id) override {
    // Needs only a handle, so timers can still be killed while the window is being torn down.
    if (hwnd_) ::KillTimer(hwnd_, id);
  }
  MessageResult SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    return IsAlive() ? SendMessageW(hwnd_, message, wParam, lParam) : 0;
  }
  MessageResult DefaultProcessing(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    if (!hwnd_) return 0;
    // Paint is finished by validating the whole window, because no BeginPaint/EndPaint pair ever
    // runs. Without this the system would resend WM_PAINT endlessly.
    if (message == Wm::kPaint) {
      ValidateRect(hwnd_, nullptr);
      return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
  std::unique_ptr<INativeEditUI> CreateEdit(int id, const Rect& rect) override {
    if (!IsAlive()) return nullptr;
    // The parent keeps only a raw pointer. The edit's destructor removes it through Forget, and
    // WM_NCDESTROY detaches every remaining edit.
    auto edit = std::make_unique<Win32Edit>(this, hwnd_, id, rect);
    if (!edit->Hwnd()) return nullptr;
    edits_.push_back(edit.get());
    return edit;
  }
  std::unique_ptr<ILayeredWindowUI> CreateLayeredWindow() override {
    if (!IsAlive()) return nullptr;
    auto layered = std::make_unique<Win32Layered>(hwnd_);
    if (!layered->IsAlive()) return nullptr;
    return layered;
  }

  void Forget(Win32Edit* edit) { std::erase(edits_, edit); }

  // From the window procedure.
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // CreateNativeWindow checks this to learn whether creation already produced a WM_SIZE.
    if (message == WM_SIZE) sizeSeen_ = true;
    if (message == WM_COMMAND && lParam) {
      // Only an EN_CHANGE caused by SetText is swallowed; every other command from the field goes
      // on to the handler.
      for (Win32Edit* edit : edits_)
        if (edit->Hwnd() == reinterpret_cast<HWND>(lParam) && edit->SettingText() && HIWORD(wParam) == EN_CHANGE)
          return 0;  // set by the program: no notice
    }
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
      // The first field that has its own brush answers. Otherwise the message falls through to the
      // handler and the system's colours.
      for (Win32Edit* edit : edits_)
        if (edit->Hwnd() == reinterpret_cast<HWND>(lParam))
          if (HBRUSH brush = edit->Colors(reinterpret_cast<HDC>(wParam))) return reinterpret_cast<LRESULT>(brush);
    }
    if (message == WM_NCDESTROY) {
      // The last message: the object may be deleted by its handler.
      const std::shared_ptr<bool> deleted = deleted_;
      HWND hwnd = hwnd_;
      alive_ = false;
      for (Win32Edit* edit : edits_) edit->ParentGone();
      edits_.clear();
      // Clearing the user data sends any later message for this handle straight to DefWindowProcW.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      if (handler_) handler_->HandleMessage(message, wParam, lParam);
      // A deleted object must not be written to, so hwnd_ is cleared only when the object still
      // exists.
      if (!*deleted) hwnd_ = nullptr;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // With no handler the window behaves as a plain system window.
    if (!handler_) return DefWindowProcW(hwnd_, message, wParam, lParam);
    return handler_->HandleMessage(message, wParam, lParam);
  }

  IWindowMessageUI* handler_;
  HWND hwnd_ = nullptr;
  bool alive_ = false, sizeSeen_ = false;

 private:
  void ForgetRegion() {
    if (region_) DeleteObject(region_);
    region_ = nullptr;
  }

  std::shared_ptr<bool> deleted_ = std::make_shared<bool>(false);
  std::vector<Win32Edit*> edits_;
  DibSection dib_;
  HRGN region_ = nullptr;  // our copy of the window's region
};

// Messages that arrive before WM_NCCREATE find no object and get only the default handling.
LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window && message == WM_NCCREATE) {
    window = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->hwnd_ = hwnd;
    window->alive_ = true;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    // The handler is attached before WM_NCCREATE itself is dispatched, so it can already use the
    // native window while handling it.
    if (window->handler_) window->handler_->AttachNative(*window);
  }
  if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
  return window->Dispatch(message, wParam, lParam);
}

Win32Edit::Win32Edit(Win32Window* parent, HWND parentHwnd, int id, const Rect& r)
    : parent_(parent), parentHwnd_(parentHwnd), id_(id) {
  // Created without WS_VISIBLE, so the field stays hidden until Show. The id is passed as the
  // control id, so the parent's WM_COMMAND carries it in the low word.
  hwnd_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL | ES_LEFT, r.left, r.top, r.Width(), r.Height(),
                          parentHwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
  if (!hwnd_) return;
  // The property maps the HWND back to this object for the subclass procedure.
  SetPropW(hwnd_, kEditProperty, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Edit::Procedure)));
  // Zero left and right margins.
  SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

Win32Edit::~Win32Edit() {
  // Leaving the parent's list first keeps Dispatch from using a half-destroyed field.
  if (parent_) parent_->Forget(this);
  if (hwnd_ && IsWindow(hwnd_)) {
    // The control's own procedure back first, so it frees its state.
    if (original_) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    RemovePropW(hwnd_, kEditProperty);
    DestroyWindow(hwnd_);
  }
  if (brush_) DeleteObject(brush_);
}

LRESULT CALLBACK Win32Edit::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* edit = static_cast<Win32Edit*>(GetPropW(hwnd, kEditProperty));
  const WNDPROC original = edit ? edit->original_ : nullptr;
  // Enter is turned into a kEditReturn command for the parent and goes no further. Nothing in the
  // edit is touched after the send.
  if (edit && message == WM_KEYDOWN && wParam == VK_RETURN) {
    // Enter goes no further; told last, as the parent may destroy the field.
    SendMessageW(edit->parentHwnd_, WM_COMMAND, MAKEWPARAM(edit->id_, kEditReturn), reinterpret_cast<LPARAM>(hwnd));
    return 0;
  }
  if (edit && message == WM_CHAR && (wParam == L'\r' || wParam == L'\n')) return 0;  // no beep
  // On the field's last message the property is removed and the handle cleared, so the destructor
  // does not destroy the window a second time. The original procedure was read into a local above
  // for the final call.
  if (message == WM_NCDESTROY) {
    RemovePropW(hwnd, kEditProperty);
    if (edit) edit->hwnd_ = nullptr;
  }
  return original ? CallWindowProcW(original, hwnd, message, wParam, lParam)
                  : DefWindowProcW(hwnd, message, wParam, lParam);
}

// --- The system ------------------------------------------------------------

class Win32WindowSystem final : public IWindowSystemUI {
 public:
  // Starts as the constructing thread and is replaced by the thread that makes the first window.
  Win32WindowSystem() : uiThread_(GetCurrentThreadId()) {}

  std::unique_ptr<INativeWindowUI> CreateNativeWindow(const WindowCreation& creation,
                                                      IWindowMessageUI* handler) override {
    if (!windowsMade_) {
      uiThread_ = GetCurrentThreadId();  // the thread of the windows and their loop
      windowsMade_ = true;
    }
    if (!Register(creation.className)) return nullptr;
    auto window = std::make_unique<Win32Window>(handler);
    const Rect& r = creation.rect;
    // A bare popup has no caption or border, so the whole window is client area. This object is
    // the creation parameter picked up on WM_NCCREATE. On failure `window` is destroyed here.
    HWND hwnd = CreateWindowExW(0, creation.className.c_str(), creation.title.c_str(),
                                WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, r.left,
                                r.top, r.Width(), r.Height(), Hwnd(creation.owner), nullptr, Instance(), window.get());
    if (!hwnd) return nullptr;
    // Makes sure the handler has seen the client size once before the window is returned.
    if (!window->sizeSeen_) {
      RECT client{};
      GetClientRect(hwnd, &client);
      SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    return window;
  }

  bool GetMessage(QueuedMessage& message) override {
    // GetMessageW returns 0 for WM_QUIT and -1 on error. Both end the loop, reported as kQuit.
    const BOOL got = GetMessageW(&last_, nullptr, 0, 0);
    Fill(message);
    if (got <= 0) {
      message.message = Wm::kQuit;
      return false;
    }
    return true;
  }
  bool PeekMessage(QueuedMessage& message) override {
    if (!PeekMessageW(&last_, nullptr, 0, 0, PM_REMOVE)) return false;
    Fill(message);
    return true;
  }
  void TranslateMessage(const QueuedMessage& message) override {
    const MSG msg = Native(message);
    ::TranslateMessage(&msg);
  }
  void DispatchMessage(const QueuedMessage& message) override {
    const MSG msg = Native(message);
    DispatchMessageW(&msg);
  }
  bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    return PostMessageW(Hwnd(window), message, wParam, lParam) != 0;
  }
  bool IsWindow(WindowHandle window) const override { return ::IsWindow(Hwnd(window)) != 0; }
  void PostQuitMessage(int exitCode) override {
    // From any thread: to the queue of the thread that runs the windows.
    if (GetCurrentThreadId() == uiThread_) ::PostQuitMessage(exitCode);
    else PostThreadMessageW(uiThread_, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
  }
  uint32_t TickCount() const override { return GetTickCount(); }
  // The high bit gives a negative value when the key is down. The state is that of the message
  // being handled, not of the hardware.
  bool IsKeyDown(uint32_t virtualKey) const override { return GetKeyState(static_cast<int>(virtualKey)) < 0; }
  Rect WorkArea() const override {
    RECT work{};
    // The primary monitor's area without the taskbar.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return {work.left, work.top, work.right, work.bottom};
  }
  int MessageBox(WindowHandle owner, const std::wstring& text, const std::wstring& caption, uint32_t flags) override {
    return MessageBoxW(Hwnd(owner), text.c_str(), caption.c_str(), flags);
  }
  std::optional<std::wstring> BrowseForFolder(WindowHandle owner, const std::wstring& title) override {
    wchar_t path[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = Hwnd(owner);
    info.pszDisplayName = path;
    info.lpszTitle = title.c_str();
    // The new-style dialog alone: a choice without a file-system path (a
    // virtual folder) is answered below as no choice.
    info.ulFlags = BIF_NEWDIALOGSTYLE;
    // The new-style dialog needs COM on the calling thread.
    const Utils::ComApartment com;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (!chosen) return std::nullopt;
    // Fails when the choice is a virtual folder with no file-system path.
    const bool ok = SHGetPathFromIDListW(chosen, path) != 0;
    CoTaskMemFree(chosen);
    if (!ok) return std::nullopt;
    return std::wstring(path);
  }
  [[noreturn]] void ExitProcess(int code) override { ::ExitProcess(static_cast<UINT>(code)); }

 private:
  bool Register(const std::wstring& className) {
    // Each class name is registered once per system. A class that another part of the process
    // registered already counts as success.
    if (registered_.count(className)) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WindowProcedure;
    wc.hInstance = Instance();
    wc.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(145));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className.c_str();
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    registered_.insert(className);
    return true;
  }
  void Fill(QueuedMessage& message) const {
    message = {Handle(last_.hwnd), last_.message, last_.wParam, last_.lParam};
  }
  // The message as the system gave it (time and point kept for the last one).
  MSG Native(const QueuedMessage& message) const {
    // If the message is the one last fetched, the system's time and cursor point are kept.
    // Otherwise a fresh MSG is built with the current tick and a zero point.
    MSG msg = last_;
    if (Handle(msg.hwnd) != message.window || msg.message != message.message || msg.wParam != message.wParam ||
        msg.lParam != message.lParam) {
      msg = {};
      msg.hwnd = Hwnd(message.window);
      msg.message = message.message;
      msg.wParam = message.wParam;
      msg.lParam = message.lParam;
      msg.time = GetTickCount();
    }
    return msg;
  }

  DWORD uiThread_;
  bool windowsMade_ = false;
  // The most recent message from GetMessage or PeekMessage, which is what Fill reads.
  MSG last_{};
  std::set<std::wstring> registered_;
};

}  // namespace

bool RegisterShadowWindowClass() { return RegisterShadowClass(); }

IWindowSystemUI& PlatformWindowSystem() {
  // Made on the first call and never deleted.
  static auto* system = new Win32WindowSystem;  // lives until the process ends
  return *system;
}

}  // namespace SkinUI
