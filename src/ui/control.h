// The base of every control: geometry, visibility, colours, border,
// background image, text, attributes, events and the painting steps. A
// control is made by the layout builder without a host, takes its
// attributes, and is initialised when its window's host attaches the tree.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/notifications.h"
#include "ui/render/image_table.h"
#include "ui/render/surface.h"

namespace SkinUI {

class CControlHostUI;

// Flags of the visitor walk (FindControl).
enum FindFlags : uint32_t {
  kFindAll = 0,
  kFindVisible = 0x1,
  kFindEnabled = 0x2,
  kFindHitTest = 0x4,     // data: the Point, which must lie in the item
  kFindUpdateTest = 0x8,  // a control the visitor accepts is skipped
  kFindTopFirst = 0x10,   // children from last to first
  kFindMeFirst = 0x80000000u,
};

// Control flags (GetControlFlags).
inline constexpr uint32_t kControlTabStop = 0x1;
inline constexpr uint32_t kControlSetCursor = 0x2;  // wants the set-cursor event

// A visitor answers the control it is looking for, or null to go on.
using FindControlProc = std::function<CControlUI*(CControlUI* control, void* data)>;

// Callbacks registered on a control; each answers whether processing
// continues (the first false stops the rest and the control's own step).
template <class... Args>
class CEventSource {
 public:
  void Add(std::function<bool(Args...)> callback) { callbacks_.push_back(std::move(callback)); }
  bool operator()(Args... args) const {
    for (const auto& callback : callbacks_)
      if (!callback(args...)) return false;
    return true;
  }
  bool Empty() const { return callbacks_.empty(); }

 private:
  std::vector<std::function<bool(Args...)>> callbacks_;
};

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  virtual void Delete() { delete this; }

  virtual std::wstring GetName() const { return name_; }
  virtual void SetName(const std::wstring& name) { name_ = name; }
  virtual std::wstring GetClass() const { return L"Control"; }
  // This control as the interface of that name ("Control"), else null.
  virtual void* GetInterface(const std::wstring& name);
  virtual uint32_t GetControlFlags() const { return 0; }
  // Space, Enter or a shortcut: true when the control can act.
  virtual bool Activate();

  CControlHostUI* GetHost() const { return host_; }
  // True once the window attached the tree with this control (not while the
  // builder only lends it the host for its attributes): only then does it
  // notify, take focus or move it.
  bool IsAttached() const { return host_ && attached_; }
  // The host lets go of the control (it leaves the tree, or goes away).
  virtual void OnLeaveHost() {}
  // Gives the control (and, in containers, its subtree) the host and parent;
  // with `init` the control is initialised.
  virtual void SetHost(CControlHostUI* host, CControlUI* parent, bool init = true);
  CControlUI* GetParent() const { return parent_; }
  CControlUI* GetCover() const { return cover_; }
  virtual void SetCover(CControlUI* cover);  // owned from now on

  virtual std::wstring GetText() const { return text_; }
  virtual void SetText(const std::wstring& text);

  const Rect& GetPos() const { return item_; }
  Rect GetRelativePos() const;  // to the parent's item rectangle
  virtual Rect GetClientPos() const { return item_; }
  virtual void SetPos(Rect rect, bool needInvalidate = true);
  virtual void Move(Size offset, bool needInvalidate = true);
  int GetWidth() const { return item_.Width(); }
  int GetHeight() const { return item_.Height(); }
  int GetX() const { return item_.left; }
  int GetY() const { return item_.top; }

  const Rect& GetPadding() const { return padding_; }
  virtual void SetPadding(const Rect& padding);
  Point GetFixedXY() const { return fixedXY_; }
  virtual void SetFixedXY(Point xy);
  struct FloatPercent {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const FloatPercent&) const = default;
  };
  const FloatPercent& GetFloatPercent() const { return floatPercent_; }
  virtual void SetFloatPercent(const FloatPercent& percent);
  int GetFixedWidth() const { return fixedSize_.cx; }
  virtual void SetFixedWidth(int width);  // negative: ignored
  int GetFixedHeight() const { return fixedSize_.cy; }
  virtual void SetFixedHeight(int height);
  int GetMinWidth() const { return minSize_.cx; }
  virtual void SetMinWidth(int width);
  int GetMaxWidth() const { return std::max(maxSize_.cx, minSize_.cx); }
  virtual void SetMaxWidth(int width);
  int GetMinHeight() const { return minSize_.cy; }
  virtual void SetMinHeight(int height);
  int GetMaxHeight() const { return std::max(maxSize_.cy, minSize_.cy); }
  virtual void SetMaxHeight(int height);

  const std::wstring& GetToolTip() const { return tooltip_; }
  void SetToolTip(const std::wstring& text);  // every "<n>" becomes a line break
  int GetToolTipWidth() const { return tooltipWidth_; }
  void SetToolTipWidth(int width) { tooltipWidth_ = width; }
  wchar_t GetShortcut() const { return shortcut_; }
  void SetShortcut(wchar_t shortcut) { shortcut_ = shortcut; }
  bool IsContextMenuUsed() const { return menu_; }
  void SetContextMenuUsed(bool used) { menu_ = used; }
  const std::wstring& GetUserData() const { return userData_; }
  void SetUserData(const std::wstring& data) { userData_ = data; }
  intptr_t GetTag() const { return tag_; }
  void SetTag(intptr_t tag) { tag_ = tag; }
  const std::wstring& GetVirtualWnd() const { return virtualWnd_; }
  void SetVirtualWnd(const std::wstring& name);

  // Visible only when both the control's own flag and the one its parents
  // set are true.
  virtual bool IsVisible() const { return visible_ && internVisible_; }
  bool IsSelfVisible() const { return visible_; }  // its own flag only
  virtual void SetVisible(bool visible = true);
  virtual void SetInternVisible(bool visible = true);
  virtual bool IsEnabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled = true);
  virtual bool IsMouseEnabled() const { return mouseEnabled_; }
  virtual void SetMouseEnabled(bool enabled = true) { mouseEnabled_ = enabled; }
  virtual bool IsKeyboardEnabled() const { return keyboardEnabled_; }
  virtual void SetKeyboardEnabled(bool enabled = true) { keyboardEnabled_ = enabled; }
  virtual bool IsFocused() const { return focused_; }
  virtual void SetFocus();  // host focus to this control
  virtual bool IsFloat() const { return float_; }
  virtual void SetFloat(bool floating = true);

  virtual CControlUI* FindControl(const FindControlProc& proc, void* data, uint32_t flags);

  void Init();  // init hooks, then DoInit
  virtual void DoInit() {}

  void Event(TEvent& event);  // event hooks, then DoEvent when they agree
  virtual void DoEvent(TEvent& event);

  virtual std::wstring GetAttribute(const std::wstring&) const { return {}; }
  virtual void SetAttribute(const std::wstring& name, const std::wstring& value);
  virtual std::wstring GetAttributeList() const { return {}; }
  void ApplyAttributeList(const std::wstring& list);
  // Attribute names no class knows: the first value of a name is kept.
  std::wstring GetCustomAttribute(const std::wstring& name) const;
  void AddCustomAttribute(const std::wstring& name, const std::wstring& value);

  // A plain control asks for its fixed size whatever is available.
  virtual Size EstimateSize(Size available);

  // False when painting reached `stop` (and stops there).
  virtual bool Paint(Surface& surface, const Rect& paint, CControlUI* stop = nullptr);
  virtual bool DoPaint(Surface& surface, const Rect& paint, CControlUI* stop);
  virtual void PaintBkColor(Surface& surface, const Rect& paint);
  virtual void PaintBkImage(Surface& surface, const Rect& paint);
  virtual void PaintStatusImage(Surface&, const Rect&) {}
  virtual void PaintText(Surface&, const Rect&) {}
  virtual void PaintBorder(Surface& surface, const Rect& paint);
  virtual void DoPostPaint(Surface&, const Rect&) {}

  // The item rectangle cut by every ancestor's, invalidated with the host.
  void Invalidate();
  bool IsUpdateNeeded() const { return updateNeeded_; }
  void NeedUpdate();        // this control needs a new layout
  void NeedParentUpdate();  // its parent does (itself without one)

  Color GetBkColor() const { return bkColor_; }
  void SetBkColor(Color color);
  Color GetBkColor2() const { return bkColor2_; }
  void SetBkColor2(Color color);
  Color GetBkColor3() const { return bkColor3_; }
  void SetBkColor3(Color color);
  Color GetBorderColor() const { return borderColor_; }
  void SetBorderColor(Color color);
  Color GetFocusBorderColor() const { return focusBorderColor_; }
  void SetFocusBorderColor(Color color);
  const Rect& GetBorderSize() const { return borderSize_; }
  void SetBorderSize(const Rect& sizes);
  int GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int style);
  Size GetBorderRound() const { return borderRound_; }
  void SetBorderRound(Size ellipse);
  bool IsColorHSL() const { return colorHsl_; }
  const std::wstring& GetBkImage() const { return bkImage_.Text(); }
  void SetBkImage(const std::wstring& description);

  CEventSource<CControlUI*> OnInit, OnDestroy, OnSize, OnPaint, OnPostPaint;
  CEventSource<TEvent&> OnEvent;
  CEventSource<TNotification&> OnNotify;

 protected:
  // Drawing an image description of this control through the host's image
  // table (nothing without a host).
  ImageDraw DrawImage(Surface& surface, ImageDescriptionState& image, const Rect& paint,
                      const std::optional<Rect>& dest = std::nullopt);
  // The parent of a control placed by hand is set by its container.
  void SetParentOnly(CControlUI* parent) { parent_ = parent; }
  friend class CContainerUI;

  CControlHostUI* host_ = nullptr;
  CControlUI* parent_ = nullptr;
  CControlUI* cover_ = nullptr;
  std::wstring name_, text_, tooltip_, userData_, virtualWnd_;
  int tooltipWidth_ = 300;
  intptr_t tag_ = 0;
  wchar_t shortcut_ = 0;
  std::map<std::wstring, std::wstring> custom_;

  Rect item_, padding_;
  Point fixedXY_;
  Size fixedSize_, minSize_, maxSize_{9999, 9999};
  FloatPercent floatPercent_;

  Color bkColor_ = 0, bkColor2_ = 0, bkColor3_ = 0, borderColor_ = 0, focusBorderColor_ = 0;
  bool colorHsl_ = false;
  Rect borderSize_;
  int borderStyle_ = 0;
  Size borderRound_;
  ImageDescriptionState bkImage_;

  bool visible_ = true, internVisible_ = true, enabled_ = true, mouseEnabled_ = true, keyboardEnabled_ = true;
  bool focused_ = false, float_ = false, updateNeeded_ = true, menu_ = false, setPosGuard_ = false;
  bool attached_ = false;
};

}  // namespace SkinUI
