// The platform's window system: real windows on Windows; natively the
// headless one, where the installer's windows run without a display.
#pragma once
#include <memory>

#include "ui/native_window.h"

namespace SkinUI {

// One per process, made on first use on the UI thread; lives until the
// process ends.
IWindowSystemUI& PlatformWindowSystem();

// Registers the shadow windows' class ("SkinShadowWnd") once, where the
// system has translucent windows; false where it has none (no shadows).
bool RegisterShadowWindowClass();

}  // namespace SkinUI
