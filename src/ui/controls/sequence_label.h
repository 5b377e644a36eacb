// Controls that play a numbered picture sequence as their background: the
// animated label, and the same on a button. Windows create them through
// their builder callback ("SequenceLabel", "SequenceButton").
#pragma once
#include <algorithm>
#include <optional>
#include <string>

#include "ui/control_host.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/sequence_animation.h"

namespace SkinUI {

// The animation on a label or a button: its attributes before the base's,
// timer 2100 started from its initialisation (autostart) or Start, and the
// next frame as the background on every tick, after the base has sent
// "timer".
template <class Base>
class CSequenceControl : public Base {
 public:
  ~CSequenceControl() override { Stop(); }

  virtual void SetPattern(const std::wstring& pattern) { animation_.pattern = pattern; }
  virtual const std::wstring& GetPattern() const { return animation_.pattern; }
  virtual void SetCount(int count) { animation_.count = count; }
  virtual int GetCount() const { return animation_.count; }
  virtual void SetSpan(int span) { animation_.span = span; }
  virtual int GetSpan() const { return animation_.span; }

  // From the first frame; a timer still running keeps its period. False for
  // a frame count that cannot be played (or without a host).
  bool Start() {
    if (!this->host_ || !animation_.Playable()) return false;
    animation_.index = 0;
    StartTimer();
    return true;
  }
  void Stop() {
    if (this->host_) this->host_->KillTimer(this, kSequenceTimerId);
  }

  void DoInit() override {
    if (animation_.autoStart && this->host_ && animation_.Playable()) StartTimer();
  }
  void DoEvent(TEvent& event) override {
    Base::DoEvent(event);
    if (event.type == kEventTimer) NextFrame();
  }
  void SetAttribute(const std::wstring& name, const std::wstring& value) override {
    if (!animation_.SetAttribute(name, value)) Base::SetAttribute(name, value);
  }

 protected:
  SequenceAnimation animation_;

 private:
  void StartTimer() {
    this->host_->SetTimer(this, kSequenceTimerId, static_cast<uint32_t>(std::max(0, animation_.span)));
  }
  void NextFrame() {
    bool stop = false;
    const std::optional<uint32_t> frame = animation_.Tick(stop);
    if (stop) Stop();
    if (!frame) return;
    this->SetBkImage(animation_.FrameName(*frame));
    this->Invalidate();
  }
};

class CSequenceLabelUI : public CSequenceControl<CLabelUI> {
 public:
  std::wstring GetClass() const override { return L"SequenceLabel"; }
  void* GetInterface(const std::wstring& name) override;
};

class CSequenceButtonUI : public CSequenceControl<CButtonUI> {
 public:
  CSequenceButtonUI();
  std::wstring GetClass() const override { return L"SequenceButton"; }
  void* GetInterface(const std::wstring& name) override;
  // While pushed, text drawn in the item shrunk by this (when not all 0).
  void SetPushedTextOffset(const Rect& offset) { pushedTextOffset_ = offset; }
  void PaintText(Surface& surface, const Rect& paint) override;

 private:
  Rect pushedTextOffset_;
};

}  // namespace SkinUI
