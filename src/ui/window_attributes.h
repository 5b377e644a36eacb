// The window-level settings a layout's root "Window" element carries, as the
// host keeps them; names the table does not know are kept as custom window
// attributes for the window class (the shadow settings travel this way).
#pragma once
#include <map>
#include <optional>
#include <string>

#include "ui/render/surface.h"

namespace SkinUI {

// The largest side "size" gives a window: far beyond any screen (the system
// keeps a real window within its tracking size anyway), and the window's
// 32-bit off-screen buffer stays within 256 MiB.
inline constexpr int kMaxWindowSide = 8192;

struct WindowAttributes {
  Size initialSize;     // "size"
  Rect caption;         // "caption": left and right insets, top, bottom
  Rect sizeBox;         // "sizebox": widths of the resize borders
  Size roundCorner;     // "roundcorner": the shape's corner ellipse
  Size minInfo, maxInfo;  // "mininfo", "maxinfo": tracking sizes
  bool showDirty = false;   // "showdirty"
  bool noActivate = false;  // "noactivate"
  int opacity = 255;        // "opacity": whole-window constant alpha
  std::optional<int> layeredOpacity;  // "layeredopacity": per-pixel translucent mode
  std::wstring layeredImage;          // "layeredimage": an image description
  // Text colours of controls that set none: black, and grey when disabled.
  Color disabledFontColor = 0xFF808080, defaultFontColor = 0xFF000000, linkFontColor = 0, linkHoverFontColor = 0,
        selectedColor = 0;
  std::map<std::wstring, std::wstring> custom;

  // One attribute as the root element gives it. Names are compared ignoring
  // letter case, except "noactivate", "layeredopacity" and "layeredimage";
  // booleans are "true" in any case. A custom name is kept with its first
  // value; empty names and values are not kept.
  void Set(const std::wstring& name, const std::wstring& value);
  // The custom attribute's value; empty when there is none.
  std::wstring Custom(const std::wstring& name) const;
};

}  // namespace SkinUI
