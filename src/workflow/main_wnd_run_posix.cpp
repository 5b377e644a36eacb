/*
 * Reports success without opening anything, since there is no display here.
 */
#include "workflow/main_wnd.h"

bool RunMainWindow(CMainWnd&, const std::wstring&) { return true; }
