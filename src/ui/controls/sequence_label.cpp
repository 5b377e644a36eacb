#include "ui/controls/sequence_label.h"

#include "ui/control_host.h"

namespace SkinUI {
namespace {

// The shared steps of both animated controls.
bool StartSequence(CControlUI& control, SequenceAnimation& animation) {
  CControlHostUI* host = control.GetHost();
  if (!host || !animation.Playable()) return false;
  animation.index = 0;
  host->SetTimer(&control, kSequenceTimerId, static_cast<uint32_t>(std::max(0, animation.span)));
  return true;
}

void StopSequence(CControlUI& control) {
  if (CControlHostUI* host = control.GetHost()) host->KillTimer(&control, kSequenceTimerId);
}

void AutoStart(CControlUI& control, SequenceAnimation& animation) {
  CControlHostUI* host = control.GetHost();
  if (animation.autoStart && host && animation.Playable())
    host->SetTimer(&control, kSequenceTimerId, static_cast<uint32_t>(std::max(0, animation.span)));
}

// After the base has sent "timer": the next frame becomes the background.
void NextFrame(CControlUI& control, SequenceAnimation& animation) {
  bool stop = false;
  const std::optional<uint32_t> frame = animation.Tick(stop);
  if (stop) StopSequence(control);
  if (!frame) return;
  control.SetBkImage(animation.FrameName(*frame));
  control.Invalidate();
}

}  // namespace

CSequenceLabelUI::~CSequenceLabelUI() { StopSequence(*this); }

void* CSequenceLabelUI::GetInterface(const std::wstring& name) {
  return name == L"SequenceLabel" ? this : CLabelUI::GetInterface(name);
}

bool CSequenceLabelUI::Start() { return StartSequence(*this, animation_); }
void CSequenceLabelUI::Stop() { StopSequence(*this); }
void CSequenceLabelUI::DoInit() { AutoStart(*this, animation_); }

void CSequenceLabelUI::DoEvent(TEvent& event) {
  CLabelUI::DoEvent(event);
  if (event.type == kEventTimer) NextFrame(*this, animation_);
}

void CSequenceLabelUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (!animation_.SetAttribute(name, value)) CLabelUI::SetAttribute(name, value);
}

CSequenceButtonUI::CSequenceButtonUI() {
  animation_.round = true;
  animation_.span = 60;
}

CSequenceButtonUI::~CSequenceButtonUI() { StopSequence(*this); }

void* CSequenceButtonUI::GetInterface(const std::wstring& name) {
  return name == L"SequenceButton" ? this : CButtonUI::GetInterface(name);
}

bool CSequenceButtonUI::Start() { return StartSequence(*this, animation_); }
void CSequenceButtonUI::Stop() { StopSequence(*this); }
void CSequenceButtonUI::DoInit() { AutoStart(*this, animation_); }

void CSequenceButtonUI::DoEvent(TEvent& event) {
  CButtonUI::DoEvent(event);
  if (event.type == kEventTimer) NextFrame(*this, animation_);
}

void CSequenceButtonUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (!animation_.SetAttribute(name, value)) CButtonUI::SetAttribute(name, value);
}

void CSequenceButtonUI::PaintText(Surface& surface, const Rect& paint) {
  const Rect& o = pushedTextOffset_;
  if (!(state_ & kStatePushed) || (o.left == 0 && o.top == 0 && o.right == 0 && o.bottom == 0)) {
    CButtonUI::PaintText(surface, paint);
    return;
  }
  FillDefaultColors();
  if (text_.empty()) return;
  const Rect rect{item_.left + o.left, item_.top + o.top, item_.right - o.right, item_.bottom - o.bottom};
  DrawText(surface, rect, text_, pushedTextColor_ ? pushedTextColor_ : ButtonTextColor(state_), textStyle_);
}

}  // namespace SkinUI
