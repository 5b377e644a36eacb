// Two-state buttons: an option in a group is one of a choice, one without a
// group toggles; the check box is the same control under its own name.
#pragma once
#include "ui/controls/button.h"

namespace SkinUI {

class COptionUI : public CButtonUI {
 public:
  ~COptionUI() override;
  std::wstring GetClass() const override { return L"Option"; }
  void* GetInterface(const std::wstring& name) override;
  void SetHost(CControlHostUI* host, CControlUI* parent, bool init = true) override;

  const std::wstring& GetGroup() const { return group_; }
  void SetGroup(const std::wstring& group);
  bool IsSelected() const { return selected_; }
  // Nothing when unchanged. Selecting one of a group deselects the others
  // of the group in this host (without notices); "selectchanged" when asked,
  // for a grouped option only when it becomes selected.
  void Selected(bool selected, bool notify = true);

  bool Activate() override;
  void OnLeaveHost() override;
  void SetEnabled(bool enabled = true) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void PaintStatusImage(Surface& surface, const Rect& paint) override;
  void PaintText(Surface& surface, const Rect& paint) override;

 private:
  void JoinGroup(CControlHostUI* host);
  uint32_t ShownState() const;

  bool selected_ = false;
  std::wstring group_;
  // The host whose group table lists this option; a tree built for a host
  // is attached to it or destroyed before it.
  CControlHostUI* groupHost_ = nullptr;
  Color selectedBkColor_ = 0, selectedTextColor_ = 0;
  ImageDescriptionState selectedImage_, selectedHotImage_, optionForeImage_;
};

class CCheckBoxUI : public COptionUI {
 public:
  std::wstring GetClass() const override { return L"CheckBox"; }
  void* GetInterface(const std::wstring& name) override;
};

}  // namespace SkinUI
