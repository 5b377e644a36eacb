// Controls that play a numbered picture sequence as their background: the
// animated label, and the same on a button. Windows create them through
// their builder callback ("SequenceLabel", "SequenceButton").
#pragma once
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/sequence_animation.h"

namespace SkinUI {

class CSequenceLabelUI : public CLabelUI {
 public:
  ~CSequenceLabelUI() override;
  std::wstring GetClass() const override { return L"SequenceLabel"; }
  void* GetInterface(const std::wstring& name) override;

  virtual void SetPattern(const std::wstring& pattern) { animation_.pattern = pattern; }
  virtual const std::wstring& GetPattern() const { return animation_.pattern; }
  virtual void SetCount(int count) { animation_.count = count; }
  virtual int GetCount() const { return animation_.count; }
  virtual void SetSpan(int span) { animation_.span = span; }
  virtual int GetSpan() const { return animation_.span; }

  // From the first frame; a timer still running keeps its period. False for
  // a frame count that cannot be played (or without a host).
  bool Start();
  void Stop();

  void DoInit() override;
  void DoEvent(TEvent& event) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;

 private:
  SequenceAnimation animation_;
};

class CSequenceButtonUI : public CButtonUI {
 public:
  CSequenceButtonUI();
  ~CSequenceButtonUI() override;
  std::wstring GetClass() const override { return L"SequenceButton"; }
  void* GetInterface(const std::wstring& name) override;

  virtual void SetPattern(const std::wstring& pattern) { animation_.pattern = pattern; }
  virtual const std::wstring& GetPattern() const { return animation_.pattern; }
  virtual void SetCount(int count) { animation_.count = count; }
  virtual int GetCount() const { return animation_.count; }
  virtual void SetSpan(int span) { animation_.span = span; }
  virtual int GetSpan() const { return animation_.span; }
  // While pushed, text drawn in the item shrunk by this (when not all 0).
  void SetPushedTextOffset(const Rect& offset) { pushedTextOffset_ = offset; }

  bool Start();
  void Stop();

  void DoInit() override;
  void DoEvent(TEvent& event) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void PaintText(Surface& surface, const Rect& paint) override;

 private:
  SequenceAnimation animation_;
  Rect pushedTextOffset_;
};

}  // namespace SkinUI
