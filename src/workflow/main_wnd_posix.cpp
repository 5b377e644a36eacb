// Natively the installer has no display to show its window on: the window
// exists in name only and its modal run returns at once.
#include "workflow/main_wnd.h"

struct CMainWnd::Frame {};

CMainWnd::CMainWnd() = default;
CMainWnd::~CMainWnd() = default;

bool CMainWnd::Create(void*, const std::wstring&, uint32_t, uint32_t) { return true; }
void CMainWnd::CenterWindow() {}
void CMainWnd::ShowModal() {}
void* CMainWnd::Handle() const { return nullptr; }
