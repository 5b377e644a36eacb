// Controls that hold controls: the container interface and the plain
// container, the base of the stacking and tab layouts. A container owns its
// children, paints them clipped to its inner rectangle and hit-tests them.
#pragma once
#include <vector>

#include "ui/control.h"

namespace SkinUI {

class IContainerUI {
 public:
  virtual CControlUI* GetItemAt(int index) const = 0;
  virtual int GetItemIndex(CControlUI* control) const = 0;
  virtual int GetCount() const = 0;
  virtual bool Add(CControlUI* control) = 0;
  virtual bool AddAt(CControlUI* control, int index) = 0;
  virtual bool Remove(CControlUI* control, bool keepAlive = false) = 0;
  virtual bool RemoveAt(int index, bool keepAlive = false) = 0;
  virtual void RemoveAll() = 0;

 protected:
  ~IContainerUI() = default;
};

// Child alignment across a stack.
enum ChildAlign : int { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };
enum ChildVAlign : int { kAlignTop = 0, kAlignVCenter = 4, kAlignBottom = 8 };

class CContainerUI : public CControlUI, public IContainerUI {
 public:
  ~CContainerUI() override;

  std::wstring GetClass() const override { return L"Container"; }
  void* GetInterface(const std::wstring& name) override;

  CControlUI* GetItemAt(int index) const override;
  int GetItemIndex(CControlUI* control) const override;
  int GetCount() const override { return static_cast<int>(items_.size()); }
  // A child gets its parent at once, and the host too when the container
  // has one; in a hidden container it is hidden with it.
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  // Without keepAlive the child is destroyed (later, through the host, when
  // there is one and delayed destruction is on).
  bool Remove(CControlUI* control, bool keepAlive = false) override;
  bool RemoveAt(int index, bool keepAlive = false) override;
  void RemoveAll() override;

  const Rect& GetInset() const { return inset_; }
  void SetInset(const Rect& inset);
  int GetChildPadding() const { return childPadding_; }
  void SetChildPadding(int padding);
  int GetChildAlign() const { return childAlign_; }
  void SetChildAlign(int align);
  int GetChildVAlign() const { return childVAlign_; }
  void SetChildVAlign(int align);
  bool IsMouseChildEnabled() const { return mouseChild_; }
  void SetMouseChildEnabled(bool enabled = true) { mouseChild_ = enabled; }
  bool IsAutoDestroy() const { return autoDestroy_; }
  void SetAutoDestroy(bool autoDestroy) { autoDestroy_ = autoDestroy; }
  bool IsDelayedDestroy() const { return delayedDestroy_; }
  void SetDelayedDestroy(bool delayed) { delayedDestroy_ = delayed; }

  // The item rectangle less the inset.
  Rect GetInnerRect() const;

  void SetHost(CControlHostUI* host, CControlUI* parent, bool init = true) override;
  void SetVisible(bool visible = true) override;
  void SetInternVisible(bool visible = true) override;
  // Every laid-out child gets the whole inner rectangle, within its limits.
  void SetPos(Rect rect, bool needInvalidate = true) override;
  void Move(Size offset, bool needInvalidate = true) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  CControlUI* FindControl(const FindControlProc& proc, void* data, uint32_t flags) override;
  bool DoPaint(Surface& surface, const Rect& paint, CControlUI* stop) override;

 protected:
  // A floating child placed by its fixed place and size (and its float
  // percentages) inside the item rectangle.
  void SetFloatPos(int index);
  // Places the visible floating children and answers the other visible
  // ones, in order: what a layout arranges.
  std::vector<CControlUI*> PlaceFloatingChildren();
  void DestroyChild(CControlUI* control);

  std::vector<CControlUI*> items_;
  Rect inset_;
  int childPadding_ = 0;
  int childAlign_ = kAlignLeft;
  int childVAlign_ = kAlignTop;
  bool mouseChild_ = true, autoDestroy_ = true, delayedDestroy_ = true;
};

}  // namespace SkinUI
