// A bar filled in proportion to its value: the fore image scaled (with its
// corners) into the filled part, over the track of the background.
#pragma once
#include "ui/controls/label.h"

namespace SkinUI {

class CProgressUI : public CLabelUI {
 public:
  CProgressUI();
  std::wstring GetClass() const override { return L"Progress"; }
  void* GetInterface(const std::wstring& name) override;

  bool IsHorizontal() const { return horizontal_; }
  int GetMinValue() const { return min_; }
  void SetMinValue(int value);
  int GetMaxValue() const { return max_; }
  void SetMaxValue(int value);
  int GetValue() const { return value_; }
  void SetValue(int value);  // held within [minimum, maximum]
  const std::wstring& GetForeImage() const { return foreImage_.Text(); }

  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void PaintStatusImage(Surface& surface, const Rect& paint) override;

 private:
  bool horizontal_ = true;
  int min_ = 0, max_ = 100, value_ = 0;
  ImageDescriptionState foreImage_;
};

}  // namespace SkinUI
