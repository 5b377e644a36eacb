#include "workflow/main_wnd.h"

void RunMainWindow(CMainWnd& window, const std::wstring& caption) {
  if (!window.Open(0, caption)) return;
  window.CenterWindow();
  window.ShowModal();
}
