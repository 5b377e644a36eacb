// The installer's dialogs: a skinned window of a chosen layout whose
// optional "captionLbl" and "textLbl" take the caller's strings, answering
// which button closed it: 0 "okBtn", 1 "cancelBtn" (also when it closed
// without a click), 2 any other control's click ("closebtn").
#pragma once
#include <optional>
#include <string>

#include "ui/skin_frame.h"

namespace SkinUI {

class CMessageBoxWnd : public CSkinFrame {
 public:
  CMessageBoxWnd(IWindowSystemUI& system, FrameSettings settings) : CSkinFrame(system, std::move(settings)) {}
  ~CMessageBoxWnd() override;

  void InitWindow() override;
  void OnClick(TNotification& notification) override;
  int Result() const { return result_; }
  CControlUI* TextLabel() const { return text_; }        // "textLbl", if the layout has one
  CControlUI* CaptionLabel() const { return caption_; }  // "captionLbl"

 private:
  int result_ = 1;
  CControlUI* ok_ = nullptr;
  CControlUI* cancel_ = nullptr;
  CControlUI* text_ = nullptr;
  CControlUI* caption_ = nullptr;
};

// Shows the dialog modally over `owner` (centred) and answers its result;
// -1 when it could not be shown.
int ShowMessageWindow(IWindowSystemUI& system, WindowHandle owner, const FrameSettings& settings,
                      const std::optional<std::wstring>& text, const std::optional<std::wstring>& caption);

}  // namespace SkinUI
