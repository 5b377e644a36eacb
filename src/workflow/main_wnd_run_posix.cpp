#include "workflow/main_wnd.h"

void RunMainWindow(CMainWnd&, const std::wstring&) {}
