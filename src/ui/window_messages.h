// The toolkit's event vocabulary on every backend: Win32 message numbers,
// virtual-key codes and the mouse key-state bits, with the packing of
// coordinates into a message's lParam.
#pragma once
#include <cstdint>

#include "ui/render/surface.h"

namespace SkinUI {

using WindowHandle = uintptr_t;  // 0: none
using MessageResult = intptr_t;

namespace Wm {
inline constexpr uint32_t kCreate = 0x0001;
inline constexpr uint32_t kDestroy = 0x0002;
inline constexpr uint32_t kMove = 0x0003;
inline constexpr uint32_t kSize = 0x0005;
inline constexpr uint32_t kSetFocus = 0x0007;
inline constexpr uint32_t kKillFocus = 0x0008;
inline constexpr uint32_t kEnable = 0x000A;
inline constexpr uint32_t kPaint = 0x000F;
inline constexpr uint32_t kClose = 0x0010;
inline constexpr uint32_t kQuit = 0x0012;
inline constexpr uint32_t kEraseBackground = 0x0014;
inline constexpr uint32_t kShowWindow = 0x0018;
inline constexpr uint32_t kSetCursor = 0x0020;
inline constexpr uint32_t kGetMinMaxInfo = 0x0024;  // lParam: MinMaxInfo*
inline constexpr uint32_t kNotify = 0x004E;          // lParam: starts with the sender's handle
inline constexpr uint32_t kNcDestroy = 0x0082;  // the window's last message
inline constexpr uint32_t kNcHitTest = 0x0084;  // lParam: the screen point
inline constexpr uint32_t kActivate = 0x0006;
inline constexpr uint32_t kExitSizeMove = 0x0232;
inline constexpr uint32_t kKeyDown = 0x0100;
inline constexpr uint32_t kKeyUp = 0x0101;
inline constexpr uint32_t kChar = 0x0102;
inline constexpr uint32_t kSysKeyDown = 0x0104;
inline constexpr uint32_t kSysKeyUp = 0x0105;
inline constexpr uint32_t kSysChar = 0x0106;
inline constexpr uint32_t kContextMenu = 0x007B;
inline constexpr uint32_t kCommand = 0x0111;
inline constexpr uint32_t kSysCommand = 0x0112;
inline constexpr uint32_t kTimer = 0x0113;
inline constexpr uint32_t kCtlColorEdit = 0x0133;    // lParam: the child's handle
inline constexpr uint32_t kCtlColorStatic = 0x0138;
inline constexpr uint32_t kMouseMove = 0x0200;
inline constexpr uint32_t kLButtonDown = 0x0201;
inline constexpr uint32_t kLButtonUp = 0x0202;
inline constexpr uint32_t kLButtonDblClk = 0x0203;
inline constexpr uint32_t kRButtonDown = 0x0204;
inline constexpr uint32_t kRButtonUp = 0x0205;
inline constexpr uint32_t kMouseWheel = 0x020A;
inline constexpr uint32_t kCaptureChanged = 0x0215;
inline constexpr uint32_t kMouseLeave = 0x02A3;
inline constexpr uint32_t kUser = 0x0400;
}  // namespace Wm

// What kGetMinMaxInfo asks for, laid out as the system's record.
struct MinMaxInfo {
  Point reserved, maxSize, maxPosition, minTrackSize, maxTrackSize;
};

// Hit-test codes (kNcHitTest's answer, kSetCursor's lParam low word).
inline constexpr intptr_t kHitClient = 1, kHitCaption = 2, kHitLeft = 10, kHitRight = 11, kHitTop = 12,
                          kHitTopLeft = 13, kHitTopRight = 14, kHitBottom = 15, kHitBottomLeft = 16,
                          kHitBottomRight = 17;

// kSysCommand's wParam (its low four bits are the system's own).
inline constexpr uintptr_t kScMinimize = 0xF020, kScMaximize = 0xF030, kScClose = 0xF060, kScRestore = 0xF120;

// wParam of kSize.
inline constexpr uintptr_t kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2;
// The high word of kCommand's wParam from an edit field (its id in the low
// word, its handle in lParam): its text changed, it lost the keyboard focus,
// Enter was pressed in it (the backends report Enter this way; the system's
// field itself does not).
inline constexpr uint32_t kEditChanged = 0x0300;
inline constexpr uint32_t kEditKillFocus = 0x0200;
inline constexpr uint32_t kEditReturn = 0x8001;

namespace Vk {
inline constexpr uint32_t kLButton = 0x01, kRButton = 0x02, kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kMenu = 0x12,
                          kEscape = 0x1B, kSpace = 0x20, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28,
                          kF4 = 0x73;
}  // namespace Vk

// Key-state bits of mouse messages' wParam.
inline constexpr uintptr_t kMkLButton = 0x01, kMkRButton = 0x02, kMkShift = 0x04, kMkControl = 0x08;

// Two signed 16-bit halves, x in the low one, as the system packs them.
inline intptr_t PackPoint(Point p) {
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(p.y)) << 16) |
                               static_cast<uint16_t>(p.x));
}
inline Point UnpackPoint(intptr_t lParam) {
  return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

}  // namespace SkinUI
