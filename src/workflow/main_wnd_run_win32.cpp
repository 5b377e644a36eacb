/*
 * Opens, centres and runs the window modally; false only when opening fails.
 */
#include "workflow/main_wnd.h"

bool RunMainWindow(CMainWnd& window, const std::wstring& caption) {
  if (!window.Open(0, caption)) return false;
  window.CenterWindow();
  window.ShowModal();
  return true;
}
