// Text (and pictures through the base) in a rectangle: colours, font, text
// style and padding, and the size the text needs.
#pragma once
#include "ui/control.h"
#include "ui/render/text_engine.h"

namespace SkinUI {

class CLabelUI : public CControlUI {
 public:
  std::wstring GetClass() const override { return L"Label"; }
  void* GetInterface(const std::wstring& name) override;

  void SetText(const std::wstring& text) override;
  unsigned GetTextStyle() const { return textStyle_; }
  void SetTextStyle(unsigned style);
  Color GetTextColor() const { return textColor_; }
  void SetTextColor(Color color);
  Color GetDisabledTextColor() const { return disabledTextColor_; }
  void SetDisabledTextColor(Color color);
  int GetFont() const { return font_; }
  void SetFont(int index);
  const Rect& GetTextPadding() const { return textPadding_; }
  void SetTextPadding(const Rect& padding);
  bool IsMultiLine() const { return !(textStyle_ & kTextSingleLine); }
  void SetMultiLine(bool multiLine);
  bool IsShowHtml() const { return showHtml_; }

  void SetFixedWidth(int width) override;
  void SetFixedHeight(int height) override;
  Size EstimateSize(Size available) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void PaintText(Surface& surface, const Rect& paint) override;

 protected:
  // Colours left 0 take the host's default and disabled font colours.
  void FillDefaultColors();
  Rect TextRect() const;  // the item less the text padding
  void DrawText(Surface& surface, const Rect& rect, const std::wstring& text, Color color, unsigned style);
  int FontHeight() const;

  Color textColor_ = 0, disabledTextColor_ = 0;
  int font_ = -1;
  unsigned textStyle_ = kTextVCenter | kTextSingleLine;
  Rect textPadding_;
  bool showHtml_ = false;

 private:
  Size lastAvailable_{-1, -1}, lastEstimate_;
  bool needEstimate_ = true;
};

}  // namespace SkinUI
