/*
 * Draws a label's text inside its item less the text padding and works out the size that text
 * needs. Setters that change what is measured (text, style, font, padding, fixed sizes,
 * multi-line) set needEstimate_ so the next EstimateSize measures again, while colour setters only
 * invalidate. EstimateSize keeps its last answer in lastEstimate_ and, for multi-line text,
 * measures again whenever the available size changes. PaintText first fills zero colours from the
 * host's window defaults, then draws through the host's font table, so without a host nothing is
 * measured or drawn.
 */
#include "ui/controls/label.h"

#include "ui/control_host.h"
#include "ui/render/font_table.h"
#include "ui/value_syntax.h"

namespace SkinUI {

// Answers the "Label" interface with itself and passes every other name up to the base control's
// chain.
void* CLabelUI::GetInterface(const std::wstring& name) {
  return name == L"Label" ? this : CControlUI::GetInterface(name);
}

void CLabelUI::SetText(const std::wstring& text) {
  // Unchanged text returns here: the estimate stays valid and the base setter is not called.
  if (text == text_) return;
  // Marked before the base call so a layout triggered by that call measures the new text.
  needEstimate_ = true;
  CControlUI::SetText(text);
}

void CLabelUI::SetTextStyle(unsigned style) {
  textStyle_ = style;
  // Alignment, single-line and ellipsis bits all live in the style, and any of them can change the
  // measured size.
  needEstimate_ = true;
  Invalidate();
}

void CLabelUI::SetTextColor(Color color) {
  textColor_ = color;
  Invalidate();
}

void CLabelUI::SetDisabledTextColor(Color color) {
  disabledTextColor_ = color;
  Invalidate();
}

// The index goes to SelectFont against the host's font table; the default of -1 is passed through
// as it stands.
void CLabelUI::SetFont(int index) {
  font_ = index;
  needEstimate_ = true;
  Invalidate();
}

void CLabelUI::SetTextPadding(const Rect& padding) {
  textPadding_ = padding;
  needEstimate_ = true;
  Invalidate();
}

void CLabelUI::SetMultiLine(bool multiLine) {
  // Multi-line clears the single-line bit and adds word breaking; switching back only sets the
  // single-line bit, and the word-break bit stays.
  if (multiLine) textStyle_ = (textStyle_ & ~kTextSingleLine) | kTextWordBreak;
  else textStyle_ |= kTextSingleLine;
  needEstimate_ = true;
  Invalidate();
}

void CLabelUI::SetFixedWidth(int width) {
  needEstimate_ = true;
  CControlUI::SetFixedWidth(width);
}

void CLabelUI::SetFixedHeight(int height) {
  needEstimate_ = true;
  CControlUI::SetFixedHeight(height);
}

// Height of one character in the selected font; 0 without a host or when no font is found, so an
// unhosted single-line label gets only the 8-pixel margin and the padding.
int CLabelUI::FontHeight() const {
  if (!host_) return 0;
  const IFontUI* font = SelectFont(host_->Resources().fonts, font_);
  return font ? font->CharacterHeight() : 0;
}

Size CLabelUI::EstimateSize(Size available) {
  // Both fixed sides set means no measuring at all, and the cache fields are left as they were.
  if (fixedSize_.cx > 0 && fixedSize_.cy > 0) return fixedSize_;
  // A single-line estimate does not depend on the available size, so only a changed property
  // invalidates it; a multi-line one wraps to the available width, so a new width or height
  // measures again.
  if (!needEstimate_ && !(IsMultiLine() && available != lastAvailable_)) return lastEstimate_;
  needEstimate_ = false;
  lastAvailable_ = available;
  const Rect& pad = textPadding_;
  const FontTable* fonts = host_ ? &host_->Resources().fonts : nullptr;
  Size size = fixedSize_;
  if (!IsMultiLine()) {
    // One line is the font height plus 8 plus the vertical padding: font height 14 with padding
    // top 2 and bottom 3 gives 14 + 8 + 5 = 27.
    if (size.cy <= 0) size.cy = FontHeight() + 8 + pad.top + pad.bottom;
    if (size.cx <= 0) {
      int width = 0;
      // Measured in a 9999-square box so the single line is never clipped; empty text or no host
      // gives width 0 and leaves only the horizontal padding.
      if (fonts && !text_.empty()) width = MeasureSkinText(*fonts, {0, 0, 9999, 9999}, text_, font_, textStyle_).Width();
      size.cx = width + pad.left + pad.right;
    }
  } else {
    // Without a fixed width a multi-line label takes the whole available width and wraps inside
    // it.
    if (size.cx <= 0) size.cx = available.cx;
    if (size.cy <= 0) {
      int height = 0;
      if (fonts && !text_.empty()) {
        // Wrapping width is the label width less the horizontal padding, floored at 0; the height
        // is left open at 9999 so the measurement returns the full wrapped height.
        const Rect box{0, 0, std::max(0, size.cx - pad.left - pad.right), 9999};
        height = MeasureSkinText(*fonts, box, text_, font_, textStyle_).Height();
      }
      size.cy = height + pad.top + pad.bottom;
    }
  }
  lastEstimate_ = size;
  return size;
}

// Attributes the label owns are applied through its setters, so they invalidate and re-estimate;
// any other name goes to the base control.
void CLabelUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  const wchar_t* text = value.c_str();
  // Matches a word anywhere in the value, so several words may be given and later checks win:
  // "left right" ends as right-aligned.
  const auto has = [&value](const wchar_t* word) { return value.find(word) != std::wstring::npos; };
  if (name == L"align") {
    unsigned style = textStyle_;
    if (has(L"left")) style = (style & ~(kTextCenter | kTextRight)) | kTextLeft;
    if (has(L"center")) style = (style & ~(kTextLeft | kTextRight)) | kTextCenter;
    if (has(L"right")) style = (style & ~(kTextLeft | kTextCenter)) | kTextRight;
    SetTextStyle(style);
  } else if (name == L"valign") {
    unsigned style = textStyle_;
    if (has(L"top")) style = (style & ~(kTextBottom | kTextVCenter)) | kTextTop;
    if (has(L"vcenter")) style = (style & ~(kTextTop | kTextBottom)) | kTextVCenter;
    if (has(L"bottom")) style = (style & ~(kTextTop | kTextVCenter)) | kTextBottom;
    SetTextStyle(style);
  } else if (name == L"endellipsis") {
    // Only the exact text "true" turns the ellipsis on; anything else turns it off.
    SetTextStyle(value == L"true" ? textStyle_ | kTextEndEllipsis : textStyle_ & ~kTextEndEllipsis);
  } else if (name == L"font") {
    SetFont(ParseInteger(text));
  } else if (name == L"textcolor") {
    SetTextColor(ParseColor(text));
  } else if (name == L"disabledtextcolor") {
    SetDisabledTextColor(ParseColor(text));
  } else if (name == L"textpadding") {
    SetTextPadding(ParseRect(text));
  } else if (name == L"multiline") {
    // Exact "true" makes the label multi-line; any other value makes it single-line.
    SetMultiLine(value == L"true");
  } else if (name == L"showhtml") {
    // Sets the flag directly, with no re-estimate.
    showHtml_ = ParseBoolean(value);
    Invalidate();
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

// Colour 0 counts as unset here, so an explicit zero colour is replaced by the host's default on
// each paint.
void CLabelUI::FillDefaultColors() {
  if (!host_) return;
  const WindowAttributes& window = host_->Resources().window;
  if (textColor_ == 0) textColor_ = window.defaultFontColor;
  if (disabledTextColor_ == 0) disabledTextColor_ = window.disabledFontColor;
}

Rect CLabelUI::TextRect() const {
  // Item rectangle shrunk by each side of the text padding; nothing stops the result from being
  // inverted when the padding exceeds the item.
  return {item_.left + textPadding_.left, item_.top + textPadding_.top, item_.right - textPadding_.right,
          item_.bottom - textPadding_.bottom};
}

void CLabelUI::DrawText(Surface& surface, const Rect& rect, const std::wstring& text, Color color,
                        unsigned style) {
  // Drawn through the host's font table with this label's font index; without a host nothing is
  // drawn.
  if (host_) DrawSkinText(surface, host_->Resources().fonts, rect, text, color, font_, style);
}

void CLabelUI::PaintText(Surface& surface, const Rect&) {
  // Filled before the empty-text return, so colours are set even when nothing is drawn.
  FillDefaultColors();
  if (text_.empty() || !host_) return;
  Rect rect = TextRect();
  // Multi-line text is laid out from the top of the rectangle, so vertical alignment is applied
  // here by moving the top down.
  if (IsMultiLine()) {
    const int height = MeasureSkinText(host_->Resources().fonts, rect, text_, font_, textStyle_).Height();
    // With a text rectangle 100 high and wrapped text 40 high, centring moves the top down by (100
    // - 40) / 2 = 30; text taller than the rectangle moves nothing.
    if (textStyle_ & kTextVCenter) rect.top += std::max(0, (rect.Height() - height) / 2);
    else if (textStyle_ & kTextBottom) rect.top += std::max(0, rect.Height() - height);
  }
  // The disabled colour is used whenever the control is not enabled.
  DrawText(surface, rect, text_, IsEnabled() ? textColor_ : disabledTextColor_, textStyle_);
}

}  // namespace SkinUI
