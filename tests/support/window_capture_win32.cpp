/*
 * Reads a window's client area back by copying its device context into a 32-bit top-down memory
 * bitmap, and names a screenshot folder beside the test program, creating it if needed.
 */
#include <windows.h>

#include "support/program_runner.h"
#include "support/window_capture.h"
#include "utils/module_path.h"
#include "utils/work_folder.h"

namespace TestSupport {

SkinUI::Surface CaptureWindow(SkinUI::WindowHandle window) {
  HWND hwnd = reinterpret_cast<HWND>(window);
  RECT r{};
  GetClientRect(hwnd, &r);
  SkinUI::Surface shot(r.right, r.bottom);
  HDC screen = GetDC(hwnd);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = r.right;
  // A negative height makes the bitmap top-down, so its rows follow the surface's order.
  info.bmiHeader.biHeight = -r.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
  // Makes the copy finish before the bits are read.
  GdiFlush();
  // The top byte is forced to 0xFF so every pixel is opaque.
  if (bits)
    for (size_t i = 0; i < shot.Pixels().size(); ++i)
      shot.Pixels()[i] = static_cast<const uint32_t*>(bits)[i] | 0xFF000000u;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, screen);
  return shot;
}

std::wstring ScreenshotFolder(const std::wstring& kind) {
  const std::wstring folder = Utils::FolderPart(BesideTestProgram(L"x")) + L"\\screenshots\\" + kind;
  Utils::CreateFolderTree(folder);
  return folder;
}

}  // namespace TestSupport
