/*
 * Keeps a value clamped between a minimum and a maximum and paints the fore image over the share
 * of the item that value fills, from the left when horizontal and from the bottom when vertical.
 * Text and background come from the label base, centred on one line, with a fixed height of 12 by
 * default.
 */
#include "ui/controls/progress.h"

#include <algorithm>
#include <limits>

#include "ui/value_syntax.h"

namespace SkinUI {

CProgressUI::CProgressUI() {
  textStyle_ = kTextCenter | kTextSingleLine;
  fixedSize_.cy = 12;
}

void* CProgressUI::GetInterface(const std::wstring& name) {
  return name == L"Progress" ? this : CLabelUI::GetInterface(name);
}

void CProgressUI::SetMinValue(int value) {
  min_ = value;
  Invalidate();
}

void CProgressUI::SetMaxValue(int value) {
  max_ = value;
  Invalidate();
}

void CProgressUI::SetValue(int value) {
  // Clamped against the current bounds only; changing the bounds later does not re-clamp until
  // painting does.
  value_ = std::max(min_, std::min(value, max_));
  Invalidate();
}

void CProgressUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  const wchar_t* text = value.c_str();
  if (name == L"foreimage") {
    // The same text with an image already loaded changes nothing and skips the repaint.
    if (value == foreImage_.Text() && foreImage_.Image()) return;
    foreImage_.SetText(value);
    Invalidate();
  } else if (name == L"hor") {
    horizontal_ = ParseBoolean(value);
    Invalidate();
  } else if (name == L"min") {
    SetMinValue(ParseInteger(text));
  } else if (name == L"max") {
    SetMaxValue(ParseInteger(text));
  } else if (name == L"value") {
    SetValue(ParseInteger(text));
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

void CProgressUI::PaintStatusImage(Surface& surface, const Rect& paint) {
  // An empty or inverted range is widened to one step so the division below never uses zero.
  if (min_ >= max_) {
    if (min_ == std::numeric_limits<int>::max()) --min_;  // max + 1 does not exist
    max_ = min_ + 1;
  }
  value_ = std::max(min_, std::min(value_, max_));
  // In 64 bits: a wide range times a wide bar does not overflow.
  const int64_t range = static_cast<int64_t>(max_) - min_;
  Rect dest;
  if (horizontal_) {
    // Horizontal fill width is item width times the value's share: width 200, range 0..100, value
    // 30 gives 200 * 30 / 100 = 60.
    const int width = static_cast<int>(item_.Width() * (static_cast<int64_t>(value_) - min_) / range);
    if (width <= 0) return;
    dest = {0, 0, width, item_.Height()};
  } else {
    // Vertical fill starts at the top offset of the unfilled share: height 100, range 0..100,
    // value 30 gives top = 100 * 70 / 100 = 70, filling rows 70 to 100.
    const int top = static_cast<int>(item_.Height() * (static_cast<int64_t>(max_) - value_) / range);
    if (top >= item_.Height()) return;
    dest = {0, top, item_.Width(), item_.Height()};
  }
  DrawImage(surface, foreImage_, paint, dest);
}

}  // namespace SkinUI
