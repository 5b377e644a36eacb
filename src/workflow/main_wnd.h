// The installer's main window: the skin's "MainWnd.xml" in a skinned frame
// (its animated controls made through the builder callback). On POSIX there
// is no display to show it on: the window exists in name only and its modal
// run returns at once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

// WS_VISIBLE | WS_OVERLAPPEDWINDOW
inline constexpr uint32_t kMainWndStyle = 0x10CF0000;

class CMainWnd {
 public:
  CMainWnd();
  ~CMainWnd();
  CMainWnd(const CMainWnd&) = delete;
  CMainWnd& operator=(const CMainWnd&) = delete;

  bool Create(void* parent, const std::wstring& caption, uint32_t style, uint32_t exStyle);
  void CenterWindow();
  // Runs the window until it is gone or a quit message arrives (which is
  // posted again for the caller's own loop).
  void ShowModal();

  void* Handle() const;

 private:
  struct Frame;
  std::unique_ptr<Frame> frame_;
};
