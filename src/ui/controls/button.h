// A clickable picture or coloured box with text: normal, hot, pushed,
// focused and disabled looks, "click" on a press and release over it or on
// Space and Enter.
#pragma once
#include "ui/controls/label.h"

namespace SkinUI {

// Button state bits.
inline constexpr uint32_t kStateFocused = 0x1, kStateSelected = 0x2, kStateDisabled = 0x4, kStateHot = 0x8,
                          kStatePushed = 0x10, kStateCaptured = 0x40;

class CButtonUI : public CLabelUI {
 public:
  CButtonUI();
  std::wstring GetClass() const override { return L"Button"; }
  void* GetInterface(const std::wstring& name) override;
  uint32_t GetControlFlags() const override;
  bool Activate() override;  // sends "click"
  void SetEnabled(bool enabled = true) override;

  uint32_t GetButtonState() const { return state_; }
  void DoEvent(TEvent& event) override;
  Size EstimateSize(Size available) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void PaintStatusImage(Surface& surface, const Rect& paint) override;
  void PaintText(Surface& surface, const Rect& paint) override;

 protected:
  // The state images and colours for the state bits given (an option hides
  // the pushed bit).
  void PaintButtonStatus(Surface& surface, const Rect& paint, uint32_t state);
  Color ButtonTextColor(uint32_t state) const;
  // Replaces a description unless it is the same and its image is loaded.
  void SetImage(ImageDescriptionState& image, const std::wstring& description);
  void FillState(Surface& surface, const Rect& paint, Color color);

  uint32_t state_ = 0;
  Color hotBkColor_ = 0, pushedBkColor_ = 0, disabledBkColor_ = 0;
  Color hotTextColor_ = 0, pushedTextColor_ = 0, focusedTextColor_ = 0;
  ImageDescriptionState normalImage_, hotImage_, pushedImage_, focusedImage_, disabledImage_;
  ImageDescriptionState foreImage_, hotForeImage_, pushedForeImage_;
  // Kept, not drawn: no skin uses a five-state image or a hover fade.
  std::wstring fiveStatusImage_;
  int fadeDelta_ = 0;
};

}  // namespace SkinUI
