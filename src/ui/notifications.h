// What controls receive (TEvent) and what windows receive (TNotification),
// and the interfaces of notification receivers and message filters.
#pragma once
#include <cstdint>
#include <string>

#include "ui/render/surface.h"
#include "ui/window_messages.h"

namespace SkinUI {

class CControlUI;

// Event types of TEvent.
enum EventType : int {
  kEventKeyDown = 3,      // to the focused control
  kEventKeyUp = 4,        // to the control that got the key down
  kEventChar = 5,         // to the focused control
  kEventMouseMove = 9,
  kEventMouseLeave = 10,
  kEventMouseEnter = 11,
  kEventButtonDown = 13,
  kEventButtonUp = 14,
  kEventRightButtonDown = 15,
  kEventDoubleClick = 16,
  kEventContextMenu = 17,
  kEventScrollWheel = 18,
  kEventKillFocus = 20,
  kEventSetFocus = 21,
  kEventWindowSize = 22,  // to the focused control
  kEventSetCursor = 23,
  kEventTimer = 24,       // wParam: the control's own timer identifier
};

// Key-state bits of TEvent.
inline constexpr uint16_t kKeyStateLeftButton = 0x01, kKeyStateRightButton = 0x02, kKeyStateShift = 0x04,
                          kKeyStateControl = 0x08, kKeyStateAlt = 0x20;

struct TEvent {
  int type = 0;
  CControlUI* sender = nullptr;
  uint32_t timestamp = 0;  // milliseconds since the system started
  Point mouse;             // client coordinates
  wchar_t key = 0;
  uint16_t keyState = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

struct TNotification {
  std::wstring type;         // "click", "windowinit", ...
  std::wstring virtualWindow;  // empty in this program
  CControlUI* sender = nullptr;
  uint32_t timestamp = 0;
  Point mouse;  // at sending time
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

class INotifyUI {
 public:
  virtual void Notify(TNotification& notification) = 0;

 protected:
  ~INotifyUI() = default;
};

class IMessageFilterUI {
 public:
  virtual MessageResult MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam, bool& handled) = 0;

 protected:
  ~IMessageFilterUI() = default;
};

}  // namespace SkinUI
