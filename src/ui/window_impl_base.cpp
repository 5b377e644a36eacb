/*
 * Gives a skinned window its core behaviour: building the layout, hit-testing caption and resize
 * borders, round corners, tracking sizes and the standard title-bar buttons. HandleMessage handles
 * a few messages itself and offers the rest to HandleCustomMessage, then the host, then
 * CWindowWnd. OnCreate ties the host to the native window, opens the skin and builds and attaches
 * the layout before calling InitWindow. On the final destroy message the host's filter, notifier
 * and control tree are released.
 */
#include "ui/window_impl_base.h"

#include "ui/skin_state.h"
#include "utils/text_compare.h"

namespace SkinUI {

WindowImplBase::~WindowImplBase() { DestroyNative(); }

void WindowImplBase::OnLayoutFailure() {
  // A layout that fails to build shows an error box and ends the process with exit code 1.
  system_.MessageBox(0, L"加载资源文件失败", L"SkinUI", kMbOk | kMbIconError);
  system_.ExitProcess(1);
}

bool WindowImplBase::OnCreate() {
  host_.Init(system_, *native_);
  host_.AddPreMessageFilter(this);
  // The skin source is set up before the builder runs: an embedded archive is opened, an archive
  // file on disk is named, and other sources set the skin folder when one is given.
  switch (GetResourceType()) {
    case SkinSource::ZipResource:
      OpenSkinForWindow(GetSkinFolder(), GetResourceID());
      break;
    case SkinSource::Zip:
      if (SkinFolderPath().empty()) SetSkinFolderPath(GetSkinFolder());
      SetArchiveFile(GetZIPFileName());
      break;
    default:
      if (!GetSkinFolder().empty()) SetSkinFolderPath(GetSkinFolder());
      break;
  }
  CLayoutBuilder builder;
  // Only a Resource skin reads the layout as a resource of type "xml"; the other sources pass an
  // empty type.
  const std::wstring resourceType = GetResourceType() == SkinSource::Resource ? L"xml" : L"";
  CControlUI* root = builder.Create(GetSkinFile(), resourceType, this, &host_);
  if (!root) {
    OnLayoutFailure();
    return false;
  }
  // InitWindow runs last, after the tree is attached and the notifier added, so it can read the
  // layout's window attributes.
  host_.AttachDialog(root);
  host_.AddNotifier(this);
  InitWindow();
  return true;
}

MessageResult WindowImplBase::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case Wm::kCreate:
      return OnCreate() ? 0 : -1;
    case Wm::kSize:
      OnSize(wParam, {UnpackPoint(lParam).x, UnpackPoint(lParam).y});
      break;  // the host lays out again
    case Wm::kSysCommand:
      if (OnSysCommand(wParam)) return 0;
      break;
    case Wm::kNcHitTest: {
      const Point screen = UnpackPoint(lParam);
      const Rect r = native_->WindowRect();
      // The point is made relative to the window's outer rectangle, the frame HitTest measures
      // sizebox and caption in.
      return HitTest({screen.x - r.left, screen.y - r.top});
    }
    case Wm::kGetMinMaxInfo:
      if (lParam) OnGetMinMaxInfo(*reinterpret_cast<MinMaxInfo*>(lParam));
      break;  // the host adds "mininfo" and "maxinfo"
    case Wm::kNcDestroy:
      host_.RemovePreMessageFilter(this);
      host_.RemoveNotifier(this);
      host_.DestroyTree();
      // Goes straight to the base after the teardown, skipping custom handlers and the host.
      return CWindowWnd::HandleMessage(message, wParam, lParam);
    default:
      break;
  }
  bool handled = false;
  // The first of HandleCustomMessage, the host and the default handling that handles the message
  // answers it.
  const MessageResult custom = HandleCustomMessage(message, wParam, lParam, handled);
  if (handled) return custom;
  MessageResult result = 0;
  if (host_.MessageHandler(message, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(message, wParam, lParam);
}

MessageResult WindowImplBase::HandleCustomMessage(uint32_t, uintptr_t, intptr_t, bool& handled) {
  handled = false;
  return 0;
}

void WindowImplBase::OnSize(uintptr_t kind, Size size) {
  const Size corner = host_.Resources().window.roundCorner;
  // No region while minimised or without "roundcorner"; otherwise a 400x300 client gets the
  // rounded region 0,0,401,301.
  if (kind == kSizeMinimized || (corner.cx == 0 && corner.cy == 0)) return;
  native_->SetRoundRegion({0, 0, size.cx + 1, size.cy + 1}, corner);
}

bool WindowImplBase::OnSysCommand(uintptr_t command) {
  // The low four bits of a system command are masked off before comparing.
  if ((command & 0xFFF0) == kScClose) {
    Close();
    return true;
  }
  const bool wasMaximized = native_->IsMaximized();
  // Default processing may destroy the window and this object; the token then reads false and
  // nothing else is touched.
  const std::shared_ptr<const bool> alive = AliveToken();
  native_->DefaultProcessing(Wm::kSysCommand, command, 0);
  if (!*alive) return true;
  // When maximisation changed, "maxbtn" shows only when not maximised and "restorebtn" only when
  // maximised.
  if (native_->IsAlive() && native_->IsMaximized() != wasMaximized) {
    const bool maximized = native_->IsMaximized();
    if (CControlUI* button = host_.FindControl(L"maxbtn")) button->SetVisible(!maximized);
    if (CControlUI* button = host_.FindControl(L"restorebtn")) button->SetVisible(maximized);
  }
  return true;
}

void WindowImplBase::OnGetMinMaxInfo(MinMaxInfo& info) const {
  const Rect work = system_.WorkArea();
  // Maximising fills the work area, which is also the largest tracking size.
  info.maxPosition = {work.left, work.top};
  info.maxSize = {work.Width(), work.Height()};
  info.maxTrackSize = {work.Width(), work.Height()};
  const Size minimum = host_.Resources().window.minInfo;
  info.minTrackSize = {minimum.cx, minimum.cy};
}

intptr_t WindowImplBase::HitTest(Point point) const {
  const Size client = native_->ClientSize();
  const WindowAttributes& w = host_.Resources().window;
  if (!native_->IsMaximized()) {
    const Rect& box = w.sizeBox;
    // Unless maximised, the sizebox widths mark resize borders: with 4 on every side, point 2,2 is
    // the top-left corner.
    if (point.y < box.top) {
      if (point.x < box.left) return kHitTopLeft;
      if (point.x > client.cx - box.right) return kHitTopRight;
      return kHitTop;
    }
    if (point.y > client.cy - box.bottom) {
      if (point.x < box.left) return kHitBottomLeft;
      if (point.x > client.cx - box.right) return kHitBottomRight;
      return kHitBottom;
    }
    if (point.x < box.left) return kHitLeft;
    if (point.x > client.cx - box.right) return kHitRight;
  }
  const Rect& caption = w.caption;
  // caption left and right are insets from the sides, while top and bottom are y positions.
  if (point.x >= caption.left && point.x < client.cx - caption.right && point.y >= caption.top &&
      point.y < caption.bottom) {
    CControlUI* control = host_.FindControl(point);
    if (control) {
      // Buttons, options and text stay client so they get the mouse; any other control under the
      // point drags the window, and a point with no control is client.
      const std::wstring kind = control->GetClass();
      if (!Utils::EqualIgnoringCase(kind, L"Button") && !Utils::EqualIgnoringCase(kind, L"Option") &&
          !Utils::EqualIgnoringCase(kind, L"Text"))
        return kHitCaption;
    }
  }
  return kHitClient;
}

void WindowImplBase::Notify(TNotification& notification) {
  if (notification.type == L"click") OnClick(notification);
}

void WindowImplBase::OnClick(TNotification& notification) {
  const std::wstring name = notification.sender ? notification.sender->GetName() : L"";
  // The other buttons go through system commands, so OnSysCommand also swaps the maximise and
  // restore buttons.
  if (name == L"closebtn") Close(1);
  else if (name == L"minbtn") SendMessage(Wm::kSysCommand, kScMinimize, 0);
  else if (name == L"maxbtn") SendMessage(Wm::kSysCommand, kScMaximize, 0);
  else if (name == L"restorebtn") SendMessage(Wm::kSysCommand, kScRestore, 0);
}

MessageResult WindowImplBase::MessageHandler(uint32_t message, uintptr_t wParam, intptr_t, bool& handled) {
  // Escape closes the window with result 1; CSkinFrame overrides this handler so its windows stay
  // open.
  if (message == Wm::kKeyDown && wParam == Vk::kEscape) Close(1);  // and not marked handled
  handled = false;
  return 0;
}

}  // namespace SkinUI
