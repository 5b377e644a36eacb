#include "app/installer_main.h"

#include <curl/curl.h>

#include <optional>

#include "app/crash_filter.h"
#include "utils/diag_log.h"
#include "app/event_helpers.h"
#include "app/installer_settings.h"
#include "app/single_instance_guard.h"
#include "ui/skin_state.h"
#include "ui/wnd_shadow.h"
#include "workflow/main_wnd.h"

int InstallerMain(void* instance) {
  HardenDllSearch();
  InstallCrashFilter();

  if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
    InstallerSettings::CurlReady = false;
    // No tracker runs yet, so this report is dropped; start-up goes on.
    TrackTaskEvent(L"libcurl初始化失败", L"", 0.0f, {{L"AB", L"IN"}});
  }

  SingleInstanceGuard guard(kInstallerMutexName);
  if (!guard.Take()) return -1;

  StartAnalytics();
  ParseCommandLine();

  SkinUI::SetSkinModule(instance);
  SkinUI::UseSevenZipArchives(true);
  SkinUI::CWndShadow::Initialize();

  std::optional<CMainWnd> mainWnd(std::in_place);
  const bool shown = RunMainWindow(*mainWnd, L"Pellux视频工具箱");
  if (!shown) DIAG_LOG(L"the main window could not be opened\r\n");

  // The window object goes before libcurl: its install job waits for the
  // downloaders that still use it. The tracker is stopped whatever the
  // command line said, as it was started before the command line was read.
  StopAnalytics();
  mainWnd.reset();
  curl_global_cleanup();
  guard.Release();
  return shown ? 0 : 1;  // a window never shown is no success
}
