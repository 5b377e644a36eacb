#include "ui/headless_window.h"
#include "ui/window_system.h"

namespace SkinUI {

IWindowSystemUI& PlatformWindowSystem() {
  static auto* system = new CHeadlessWindowSystem;  // lives until the process ends
  return *system;
}

bool RegisterShadowWindowClass() { return true; }  // the headless system draws them anyway

}  // namespace SkinUI
