// The start-up benchmark's peer: the least a Win32 program does to show a
// window. It registers a class, opens a 600 x 400 window in the middle of the
// screen, paints a white area with a grey band and a line of text, runs a
// message loop and ends when the window is closed. With "-preload" it first
// restricts the library search and loads the system libraries exactly as the
// installer's first start-up step does (the same function), so the benchmark
// can tell that step's cost from the rest of the installer's start.
#include <windows.h>

#include <cwchar>

#include "app/installer_main.h"

namespace {

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      RECT band{0, 0, client.right, 35};
      FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
      SetBkMode(dc, TRANSPARENT);
      TextOutW(dc, 20, 60, L"Bare window", 11);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int show) {
  if (arguments && std::wcsstr(arguments, L"-preload")) HardenDllSearch();

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = L"BareWindow";
  if (!RegisterClassExW(&windowClass)) return 1;

  const int width = 600, height = 400;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  HWND hwnd = CreateWindowExW(0, L"BareWindow", L"Bare window", WS_POPUP, left, top, width, height, nullptr,
                              nullptr, instance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
