// What a real window shows on the screen, read back (Windows only).
#pragma once
#include <string>

#include "ui/render/surface.h"
#include "ui/window_messages.h"

namespace TestSupport {

// The window's client area as opaque pixels.
SkinUI::Surface CaptureWindow(SkinUI::WindowHandle window);

// The folder beside the test program where screenshots are kept, made if
// needed: screenshots\<kind>.
std::wstring ScreenshotFolder(const std::wstring& kind);

}  // namespace TestSupport
