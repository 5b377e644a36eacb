/*
 * Supplies the parts of the animated label and button that are not templated: their interface
 * names, the button's round playback at a 60 ms span by default, and the button's text drawn in an
 * offset rectangle while pushed.
 */
#include "ui/controls/sequence_label.h"

#include "ui/control_host.h"

namespace SkinUI {

void* CSequenceLabelUI::GetInterface(const std::wstring& name) {
  return name == L"SequenceLabel" ? this : CLabelUI::GetInterface(name);
}

CSequenceButtonUI::CSequenceButtonUI() {
  // Set before any attributes are read, so markup can still turn round playback off or change the
  // span.
  animation_.round = true;
  animation_.span = 60;
}

void* CSequenceButtonUI::GetInterface(const std::wstring& name) {
  return name == L"SequenceButton" ? this : CButtonUI::GetInterface(name);
}

void CSequenceButtonUI::PaintText(Surface& surface, const Rect& paint) {
  const Rect& o = pushedTextOffset_;
  // Not pushed, or an all-zero offset, leaves the ordinary button text drawing.
  if (!(state_ & kStatePushed) || (o.left == 0 && o.top == 0 && o.right == 0 && o.bottom == 0)) {
    CButtonUI::PaintText(surface, paint);
    return;
  }
  FillDefaultColors();
  if (text_.empty()) return;
  const Rect rect{item_.left + o.left, item_.top + o.top, item_.right - o.right, item_.bottom - o.bottom};
  // A pushed text colour of 0 falls back to the button's colour for the current state.
  DrawText(surface, rect, text_, pushedTextColor_ ? pushedTextColor_ : ButtonTextColor(state_), textStyle_);
}

}  // namespace SkinUI
