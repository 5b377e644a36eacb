/*
 * Drives another program's windows with the Win32 API: StartedProgram owns the process handle, the
 * window searches and waits poll through WaitUntil every 20 ms, and the clicks and typing are
 * posted or sent as messages. A test usually starts the program, waits for its window and its
 * first paint, clicks or types, then calls WaitUntilPainted or WaitForColour before looking again,
 * because posted input is only handled after earlier messages.
 */
#include <windows.h>

#include <chrono>
#include <thread>

#include "support/program_windows.h"
#include "support/window_capture.h"
#include "utils/command_line.h"

namespace TestSupport {
namespace {

HWND Hwnd(SkinUI::WindowHandle window) { return reinterpret_cast<HWND>(window); }

std::wstring ClassOf(HWND hwnd) {
  // GetClassNameW truncates to 127 characters plus the terminator.
  wchar_t name[128] = {};
  GetClassNameW(hwnd, name, 128);
  return name;
}

}  // namespace

StartedProgram::StartedProgram(const std::wstring& path, const std::vector<std::wstring>& arguments) {
  std::wstring commandLine = Utils::QuoteArgument(path);
  for (const auto& argument : arguments) commandLine += L" " + Utils::QuoteArgument(argument);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // On failure process_ stays null, so Started is false and the other members answer as if nothing
  // runs.
  if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return;
  CloseHandle(process.hThread);
  process_ = process.hProcess;
  id_ = process.dwProcessId;
}

StartedProgram::~StartedProgram() {
  if (!process_) return;
  if (IsRunning()) {
    TerminateProcess(process_, 1);
    // The wait after termination is bounded at 30 s, so a stuck process cannot hang the test.
    WaitForSingleObject(process_, 30000);
  }
  CloseHandle(process_);
}

bool StartedProgram::IsRunning() const {
  // A zero-length wait that times out means the process has not yet signalled its exit.
  return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<int> StartedProgram::WaitForExit(int timeoutMs) {
  if (!process_ || WaitForSingleObject(process_, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD code = 0;
  if (!GetExitCodeProcess(process_, &code)) return std::nullopt;
  return static_cast<int>(code);
}

SkinUI::WindowHandle FindProcessWindow(uint32_t processId, const std::wstring& className) {
  struct Search {
    DWORD process;
    const std::wstring* className;
    HWND found;
  } search{processId, &className, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        // Returning TRUE continues the enumeration; the first visible match ends it with FALSE.
        if (owner != s->process || !IsWindowVisible(hwnd) || ClassOf(hwnd) != *s->className) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return reinterpret_cast<SkinUI::WindowHandle>(search.found);
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    // The condition is checked once more before the deadline is tested, so even a zero timeout
    // evaluates it once.
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

SkinUI::WindowHandle WaitForProcessWindow(const StartedProgram& program, const std::wstring& className) {
  SkinUI::WindowHandle window = 0;
  WaitUntil([&] {
    window = FindProcessWindow(program.Id(), className);
    // The wait also stops as soon as the process exits, so a crash does not run to the full bound.
    return window != 0 || !program.IsRunning();
  });
  // A window that disappears before it paints is reported as 0.
  if (window && !WaitUntilPainted(window)) window = 0;
  return window;
}

bool WaitUntilPainted(SkinUI::WindowHandle window) {
  // The window lays its controls out when it paints: a click posted before
  // that paint would be placed on the previous page's controls.
  DWORD_PTR ignored = 0;
  // SMTO_BLOCK returns only once the window's thread has processed WM_NULL, that is, when it
  // responds again.
  SendMessageTimeoutW(Hwnd(window), WM_NULL, 0, 0, SMTO_BLOCK, kProgramWaitMs, &ignored);
  // GetUpdateRect returns zero when nothing is left to paint; a destroyed window also ends the
  // wait, and the final IsWindow turns that case into false.
  return WaitUntil([&] { return !IsWindow(Hwnd(window)) || !GetUpdateRect(Hwnd(window), nullptr, FALSE); }) &&
         IsWindow(Hwnd(window));
}

SkinUI::Surface SettledPicture(SkinUI::WindowHandle window) {
  SkinUI::Surface last = CaptureWindow(window);
  WaitUntil(
      [&] {
        // Each comparison waits 80 ms first, and after 10 s the last capture is returned whether
        // or not it settled.
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        SkinUI::Surface next = CaptureWindow(window);
        const bool same = next.Pixels() == last.Pixels();
        last = std::move(next);
        return same;
      },
      10000);
  return last;
}

bool WaitForColour(SkinUI::WindowHandle window, SkinUI::Point point, uint32_t rgb) {
  // Only the low 24 bits are compared, so the top byte of the pixel is ignored.
  return WaitUntil([&] { return (CaptureWindow(window).At(point.x, point.y) & 0xFFFFFFu) == rgb; });
}

void ClickAt(SkinUI::WindowHandle window, SkinUI::Point point) {
  // MAKELPARAM puts x in the low word and y in the high word, as mouse messages expect.
  const LPARAM at = MAKELPARAM(point.x, point.y);
  PostMessageW(Hwnd(window), WM_MOUSEMOVE, 0, at);
  // The press carries MK_LBUTTON; the release carries no button state, because the button is up by
  // then.
  PostMessageW(Hwnd(window), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(Hwnd(window), WM_LBUTTONUP, 0, at);
}

SkinUI::WindowHandle FindChild(SkinUI::WindowHandle parent, const std::wstring& className) {
  return reinterpret_cast<SkinUI::WindowHandle>(FindWindowExW(Hwnd(parent), nullptr, className.c_str(), nullptr));
}

std::wstring TypeInto(SkinUI::WindowHandle edit, const std::wstring& text) {
  HWND hwnd = Hwnd(edit);
  // Selecting 0 to -1 selects the whole text, so the first typed character replaces it.
  SendMessageW(hwnd, EM_SETSEL, 0, -1);
  // An lParam of 1 is a repeat count of one for each character.
  for (wchar_t c : text) SendMessageW(hwnd, WM_CHAR, c, 1);
  wchar_t typed[1024] = {};
  // With 1024 slots, at most 1023 characters are returned.
  SendMessageW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(typed));
  return typed;
}

}  // namespace TestSupport
