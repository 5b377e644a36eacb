// The drop shadow of a skinned window: a click-through translucent window
// owned by it, redrawn from the window's shape as the window moves, sizes,
// shows and hides (the window hands it its messages).
#pragma once
#include <memory>
#include <optional>

#include "ui/native_window.h"
#include "ui/render/skin_image.h"
#include "ui/shadow_bitmap.h"

namespace SkinUI {

class CWndShadow {
 public:
  virtual ~CWndShadow() = default;

  // Once per process, before the first window: the shadow window's class.
  static bool Initialize();

  // Makes the shadow window of `parent` and shows it when the parent is
  // shown, neither minimised nor maximised. False when the system has no
  // translucent windows (no shadow, nothing reported).
  bool Create(INativeWindowUI& parent);

  // Out-of-range values are refused (false) and the old one stays; an
  // accepted one redraws a visible shadow at once.
  bool SetSize(int size);            // -20 ... 20
  bool SetSharpness(int sharpness);  // 0 ... 20
  bool SetDarkness(int darkness);    // 0 ... 255
  bool SetPosition(int x, int y);    // each -20 ... 20
  bool SetColor(uint32_t color);     // red in the lowest byte
  // A picture drawn in nine parts (without its centre) instead of the
  // computed shadow; false, and nothing changes, when it does not load.
  bool SetImage(const std::wstring& name, const Rect& corners, const Rect& holeOffsets);

  // The parent's messages, after the parent handled them.
  void OnParentMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

  const ShadowSettings& Settings() const { return settings_; }
  bool IsVisible() const { return (status_ & kVisible) != 0; }
  ILayeredWindowUI* Window() const { return window_.get(); }

 private:
  static constexpr int kEnabled = 1, kVisible = 2, kParentVisible = 4;
  void Update();
  Point Place() const;  // the shadow window's top-left on the screen

  INativeWindowUI* parent_ = nullptr;
  std::unique_ptr<ILayeredWindowUI> window_;
  int status_ = 0;
  ShadowSettings settings_;
  Size lastSize_;
  bool updatePending_ = false;
  std::optional<TImage> image_;
  Rect imageCorners_, holeOffsets_;
};

}  // namespace SkinUI
