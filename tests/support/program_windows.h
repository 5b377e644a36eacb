// Another program's real windows, driven as a user drives them (Windows
// only): the program is started and ended by the test, its top-level windows
// are found by class name, clicks land at client points and text is typed
// into a system edit field. Every wait has an upper bound against hangs only.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/render/surface.h"
#include "ui/window_messages.h"

namespace TestSupport {

// A generous bound for anything a real program does here.
constexpr int kProgramWaitMs = 120000;

// A program the test started; still running when the object goes away, it
// is ended by its handle then (a failed assertion leaves nothing behind).
class StartedProgram {
 public:
  StartedProgram(const std::wstring& path, const std::vector<std::wstring>& arguments);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool Started() const { return process_ != nullptr; }
  uint32_t Id() const { return id_; }
  bool IsRunning() const;
  // The exit code, or nullopt when it still runs after `timeoutMs`.
  std::optional<int> WaitForExit(int timeoutMs = kProgramWaitMs);

 private:
  void* process_ = nullptr;
  uint32_t id_ = 0;
};

// A visible top-level window of the process whose class is `className`.
SkinUI::WindowHandle FindProcessWindow(uint32_t processId, const std::wstring& className);
// Waits until `condition` holds; false after `timeoutMs`.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kProgramWaitMs);
// Waits for such a window and until it has painted (see below); 0 when
// none came, or the process ended first.
SkinUI::WindowHandle WaitForProcessWindow(const StartedProgram& program, const std::wstring& className);
// Waits until the window's thread answers again and the window has nothing
// left to paint, so what a click hits is what the screen shows; false when
// the window went away. (Under Wine without a window manager, hiding a
// window holds its thread for about two seconds.) The thread answers a sent
// message before input posted to it: a click's effect is waited for by what
// the click shows.
bool WaitUntilPainted(SkinUI::WindowHandle window);
// The window's picture once the screen shows what it painted: Wine copies a
// window's picture to the display a little after the paint, so the capture
// is taken again until two in a row agree (within a bound; then the last).
SkinUI::Surface SettledPicture(SkinUI::WindowHandle window);
// Waits until the screen shows `rgb` at the client point; false after the bound.
bool WaitForColour(SkinUI::WindowHandle window, SkinUI::Point point, uint32_t rgb);
// A left click at a client point (move, press, release), posted as the
// system posts mouse input.
void ClickAt(SkinUI::WindowHandle window, SkinUI::Point point);
// A child window of that class ("Edit"), or 0.
SkinUI::WindowHandle FindChild(SkinUI::WindowHandle parent, const std::wstring& className);
// Selects everything in a system edit field and types `text` over it, one
// character message each; answers the field's text afterwards.
std::wstring TypeInto(SkinUI::WindowHandle edit, const std::wstring& text);

}  // namespace TestSupport
