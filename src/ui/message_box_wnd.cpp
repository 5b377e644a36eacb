/*
 * Runs the installer's skinned modal dialog. InitWindow looks up the four named controls once the
 * frame has built its layout, and OnClick records which button was pressed before closing.
 * ShowMessageWindow creates, fills, centres and runs the window, then reads the recorded answer.
 */
#include "ui/message_box_wnd.h"

namespace SkinUI {

CMessageBoxWnd::~CMessageBoxWnd() { DestroyNative(); }

void CMessageBoxWnd::InitWindow() {
  CSkinFrame::InitWindow();
  ok_ = host_.FindControl(L"okBtn");
  cancel_ = host_.FindControl(L"cancelBtn");
  text_ = host_.FindControl(L"textLbl");
  caption_ = host_.FindControl(L"captionLbl");
}

void CMessageBoxWnd::OnClick(TNotification& notification) {
  CControlUI* sender = notification.sender;
  // A null sender, or a button the layout lacks (a null pointer), never matches here and falls to
  // the last branch.
  if (sender && sender == ok_) {
    result_ = 0;
    Close(1);
  } else if (sender && sender == cancel_) {
    result_ = 1;
    Close(1);
  } else {
    result_ = 2;
    CSkinFrame::OnClick(notification);
  }
}

int ShowMessageWindow(IWindowSystemUI& system, WindowHandle owner, const FrameSettings& settings,
                      const std::optional<std::wstring>& text, const std::optional<std::wstring>& caption) {
  CMessageBoxWnd window(system, settings);
  const Rect r = system.WorkArea();
  // A window that cannot be shown answers none of its buttons.
  if (!window.Create(owner, L"消息框", {r.left, r.top, r.left + 400, r.top + 300})) return -1;
  if (text && window.TextLabel()) window.TextLabel()->SetText(*text);
  if (caption && window.CaptionLabel()) window.CaptionLabel()->SetText(*caption);
  window.CenterWindow();
  window.ShowModal();
  return window.Result();
}

}  // namespace SkinUI
