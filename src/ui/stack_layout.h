// The stacking containers: children top to bottom (CVerticalLayoutUI) or
// left to right (CHorizontalLayoutUI). Children without a size along the
// stack share what the others leave; the last of them takes the rounding
// remainder.
#pragma once
#include "ui/container.h"

namespace SkinUI {

class CStackLayoutUI : public CContainerUI {
 public:
  void SetPos(Rect rect, bool needInvalidate = true) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  uint32_t GetControlFlags() const override;

 protected:
  explicit CStackLayoutUI(bool vertical) : vertical_(vertical) {}

 private:
  const bool vertical_;
  int separator_ = 0;  // "sepheight" / "sepwidth": a drag separator (no skin has one)
  bool separatorImmediate_ = false;
};

class CVerticalLayoutUI : public CStackLayoutUI {
 public:
  CVerticalLayoutUI() : CStackLayoutUI(true) {}
  std::wstring GetClass() const override { return L"VerticalLayout"; }
  void* GetInterface(const std::wstring& name) override;
};

class CHorizontalLayoutUI : public CStackLayoutUI {
 public:
  CHorizontalLayoutUI() : CStackLayoutUI(false) {}
  std::wstring GetClass() const override { return L"HorizontalLayout"; }
  void* GetInterface(const std::wstring& name) override;
};

}  // namespace SkinUI
