// From start to first paint: how long KelvraInstaller.exe takes from
// CreateProcess until its main window is on the screen and painted, against
// the bare Win32 window program (bare-window.exe) started the same way in the
// same run, the programs taking turns. The bare window runs twice a round:
// as it is, and with "-preload", loading the system libraries the installer's
// first start-up step loads; the second tells how much of the installer's
// start that fixed step takes and how much is the installer's own. The
// installer runs from a copy in a temporary folder whose settings file turns analytics off, with a package
// address on a closed loopback port (nothing is clicked, so nothing is
// downloaded). Needs a display.
//
// "Painted" is read from the screen: the program's top-level window (not a
// shadow) is visible and the screen under its client area is neither a single
// colour nor what the screen showed there before any program was started.
// Each program is then closed with WM_CLOSE and waited for; one that does not
// end within a generous while is ended through its process handle.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "round_figures.h"
#include "seconds_win32.h"

namespace {

constexpr int kRounds = 7;
constexpr DWORD kStartLimitMs = 30000;  // against a hang only
constexpr DWORD kExitLimitMs = 15000;
constexpr double kTarget = 1.5;


std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

// A loopback port with nothing listening: bound once to learn a free one,
// then closed.
int ClosedLoopbackPort() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 9;
  int port = 9;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  if (s != INVALID_SOCKET && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  if (s != INVALID_SOCKET) closesocket(s);
  WSACleanup();
  return port;
}

// The screen's pixels in a rectangle (screen coordinates), 32 bits each.
std::vector<uint32_t> ReadScreen(const RECT& r) {
  const int width = r.right - r.left, height = r.bottom - r.top;
  std::vector<uint32_t> pixels;
  if (width <= 0 || height <= 0) return pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    pixels.reserve(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) pixels.push_back(p[i] & 0xFFFFFFu);
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The whole screen as it was before any program of the run started.
struct Backdrop {
  RECT bounds{};
  std::vector<uint32_t> pixels;
  void Take() {
    bounds = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    pixels = ReadScreen(bounds);
  }
  uint32_t At(int x, int y) const {
    if (x < bounds.left || y < bounds.top || x >= bounds.right || y >= bounds.bottom) return 0xFFFFFFFFu;
    return pixels[static_cast<size_t>(y) * (bounds.right - bounds.left) + x];
  }
};

// The process's visible top-level window without an owner that lets mouse
// input through (shadows are owned, layered and transparent to input).
HWND VisibleMainWindow(DWORD processId) {
  struct Search {
    DWORD processId;
    HWND found;
  } search{processId, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner != s->processId || !IsWindowVisible(hwnd) || GetWindow(hwnd, GW_OWNER)) return TRUE;
        if (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The screen under the window's client area shows something the window drew:
// more than one colour, and at least a quarter of it changed since the backdrop.
bool Painted(HWND hwnd, const Backdrop& backdrop) {
  RECT client{};
  if (!GetClientRect(hwnd, &client) || client.right <= 0 || client.bottom <= 0) return false;
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  const RECT area{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  const std::vector<uint32_t> pixels = ReadScreen(area);
  if (pixels.empty()) return false;
  bool varied = false;
  size_t changed = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      const uint32_t pixel = pixels[static_cast<size_t>(y) * client.right + x];
      varied = varied || pixel != pixels[0];
      changed += pixel != backdrop.At(area.left + x, area.top + y);
    }
  return varied && changed * 4 >= pixels.size();
}

struct Start {
  double idle = -1;     // seconds to WaitForInputIdle's return
  double painted = -1;  // seconds to the painted window; negative when it never came
  bool closedByItself = false;
};

// Starts the program, times it to its first paint, closes it and waits for its end.
Start TimeStart(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder,
                const Backdrop& backdrop) {
  Start start;
  std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const double begun = Now();
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process)) {
    std::fprintf(stderr, "window-start-bench: cannot start %ls (error %lu)\n", program.c_str(), GetLastError());
    return start;
  }
  if (WaitForInputIdle(process.hProcess, kStartLimitMs) == 0) start.idle = Now() - begun;
  HWND window = nullptr;
  while (Now() - begun < kStartLimitMs / 1000.0 && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
    window = VisibleMainWindow(process.dwProcessId);
    if (window && Painted(window, backdrop)) {
      start.painted = Now() - begun;
      break;
    }
    Sleep(2);
  }
  if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  start.closedByItself = window && WaitForSingleObject(process.hProcess, kExitLimitMs) == WAIT_OBJECT_0;
  if (!start.closedByItself) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, kExitLimitMs);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return start;
}


bool WriteText(const std::wstring& path, const char* text) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
  CloseHandle(file);
  return ok && written == strlen(text);
}

}  // namespace

int main() {
  const std::wstring here = ProgramFolder();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"kelvra-start-bench-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring installer = folder + L"\\KelvraInstaller.exe";
  const std::wstring settings = folder + L"\\KelvraInstallerConfig.ini";
  CreateDirectoryW(folder.c_str(), nullptr);
  if (!CopyFileW((here + L"\\KelvraInstaller.exe").c_str(), installer.c_str(), FALSE) ||
      !WriteText(settings, "[Install]\r\nIsEnableAppAnalytics=false\r\n")) {
    std::fprintf(stderr, "window-start-bench: cannot prepare %ls\n", folder.c_str());
    return 1;
  }
  const std::wstring arguments =
      L"-downloadurl=http://127.0.0.1:" + std::to_wstring(ClosedLoopbackPort()) + L"/setup.exe";
  const std::wstring bare = here + L"\\bare-window.exe";

  Backdrop backdrop;
  backdrop.Take();
  std::printf("start to first paint under Wine, %d rounds, the programs taking turns (ms)\n", kRounds);
  // The three programs of a round; each round starts one further along.
  struct Program {
    const char* name;
    std::wstring path, arguments;
    std::vector<double> times;
  };
  Program programs[] = {{"KelvraInstaller", installer, arguments, {}},
                        {"bare window", bare, L"", {}},
                        {"bare window with the preloads", bare, L"-preload", {}}};
  constexpr int kPrograms = 3;
  bool allClosed = true;
  for (int round = 0; round < kRounds; ++round) {
    Start starts[kPrograms];
    for (int turn = 0; turn < kPrograms; ++turn) {
      const int which = (round + turn) % kPrograms;
      starts[which] = TimeStart(programs[which].path, programs[which].arguments, folder, backdrop);
    }
    bool painted = true;
    for (int i = 0; i < kPrograms; ++i) {
      allClosed = allClosed && starts[i].closedByItself;
      if (starts[i].painted < 0) {
        std::printf("  round %d: %s never painted\n", round + 1, programs[i].name);
        painted = false;
      }
    }
    if (!painted) continue;
    std::printf("  round %d:", round + 1);
    for (int i = 0; i < kPrograms; ++i) {
      programs[i].times.push_back(starts[i].painted);
      std::printf("  %s %.0f (input idle %.0f)%s", programs[i].name, 1000 * starts[i].painted, 1000 * starts[i].idle,
                  i + 1 < kPrograms ? ";" : "\n");
    }
  }
  DeleteFileW(settings.c_str());
  DeleteFileW(installer.c_str());
  RemoveDirectoryW(folder.c_str());
  const std::vector<double>& ours = programs[0].times;
  const std::vector<double>& peer = programs[1].times;
  const std::vector<double>& floor = programs[2].times;
  if (ours.empty()) return 1;
  for (const Program& program : programs)
    std::printf("  %s: best %.0f, median %.0f\n", program.name, 1000 * Min(program.times),
                1000 * Median(program.times));
  std::printf("  installer / bare window: best %.2f, median %.2f (target <= %.1f)\n", Min(ours) / Min(peer),
              Median(ours) / Median(peer), kTarget);
  std::printf("  installer / bare window with the preloads: best %.2f, median %.2f\n", Min(ours) / Min(floor),
              Median(ours) / Median(floor));
  std::printf("  the preloads alone (medians): %.0f ms, %.0f %% of the bare window's start\n",
              1000 * (Median(floor) - Median(peer)), 100 * (Median(floor) - Median(peer)) / Median(peer));
  std::printf("  every program ended on WM_CLOSE: %s\n", allClosed ? "yes" : "no (ended through its handle)");
  return 0;
}
