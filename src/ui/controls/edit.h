// The text entry field: painted as a label with state images while closed;
// while it has focus a native single-line field lies over its text
// rectangle and every change comes back as "textchanged", Enter as "return".
#pragma once
#include <memory>

#include "ui/controls/label.h"
#include "ui/native_window.h"
#include "ui/notifications.h"

namespace SkinUI {

class CEditUI : public CLabelUI, private IMessageFilterUI {
 public:
  CEditUI();
  ~CEditUI() override;
  std::wstring GetClass() const override { return L"Edit"; }
  void* GetInterface(const std::wstring& name) override;
  uint32_t GetControlFlags() const override;

  void SetText(const std::wstring& text) override;  // no notification
  void SetEnabled(bool enabled = true) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  void SetPos(Rect rect, bool needInvalidate = true) override;
  void Move(Size offset, bool needInvalidate = true) override;
  void DoEvent(TEvent& event) override;
  void OnLeaveHost() override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void PaintStatusImage(Surface& surface, const Rect& paint) override;
  void PaintText(Surface& surface, const Rect& paint) override;

  int GetMaxChar() const { return maxChar_; }
  bool IsReadOnly() const { return readOnly_; }
  bool IsPassword() const { return password_; }
  const std::wstring& GetTipValue() const { return tip_; }
  bool IsEditorOpen() const { return editor_ != nullptr; }
  // Where the native field lies: the text rectangle, no taller than the
  // font's character height (centred), cut by every ancestor; none when an
  // ancestor hides it.
  std::optional<Rect> EditorRect() const;

 private:
  void OpenEditor();
  void CloseEditor();
  void PlaceEditor();
  // kCommand from the native field, reflected by the host.
  MessageResult MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam, bool& handled) override;

  std::unique_ptr<INativeEditUI> editor_;
  std::unique_ptr<INativeEditUI> retired_;  // closed, hidden, destroyed at the next opening
  uint32_t state_ = 0;  // focused 1, disabled 4, hot 8
  int maxChar_ = 255;
  bool readOnly_ = false, password_ = false, autoSelectAll_ = false, numberOnly_ = false;
  wchar_t passwordChar_ = L'*';
  ImageDescriptionState normalImage_, hotImage_, focusedImage_, disabledImage_;
  Color nativeBkColor_ = 0xFFFFFFFF, nativeTextColor_ = 0, tipColor_ = 0xFF999999;
  std::wstring tip_;
};

}  // namespace SkinUI
