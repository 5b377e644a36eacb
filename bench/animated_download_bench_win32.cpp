// What the installing page's frame animation costs a download: a 256 MiB
// package from the package server in this process over loopback with
// CCurlDownloader (the default download type's downloader, digest check
// included), once while the installer's real main window shows page 2 with
// "progressAnLb" playing, once with no window at all, alternating over a few
// rounds. Prints the process's CPU time (GetProcessTimes, the server's
// threads included) as a share of each download's wall time and per MiB, the
// throughput of both and their ratio. The downloaded file is written out and
// deleted after each download, outside the timing. Needs a display.
#include <winsock2.h>  // before windows.h, as curl wants it
#include <windows.h>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/installer_settings.h"
#include "round_figures.h"
#include "seconds_win32.h"
#include "download/curl_downloader.h"
#include "fixtures/package_server.h"
#include "support/modal_run.h"
#include "ui/control.h"
#include "ui/skin_state.h"
#include "ui/tab_layout.h"
#include "ui/window_system.h"
#include "ui/wnd_shadow.h"
#include "workflow/main_wnd.h"

namespace {

using namespace SkinUI;

constexpr uint64_t kMiB = 1048576;
constexpr int kRounds = 5;
constexpr DWORD kDownloadLimitMs = 300000;  // against a hang only
constexpr double kTarget = 0.95;


// User and kernel time of every thread of this process so far, in seconds.
double ProcessCpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  const auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

// The installer's main window, counting the animation's frames and the
// window's paints.
class CountingMainWnd : public CMainWnd {
 public:
  int frames = 0;
  int paints = 0;

 protected:
  void Notify(TNotification& notification) override {
    if (notification.type == L"timer" && notification.sender && notification.sender->GetName() == L"progressAnLb")
      ++frames;
    CMainWnd::Notify(notification);
  }
  MessageResult HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    if (message == Wm::kPaint) ++paints;
    return CMainWnd::HandleMessage(message, wParam, lParam);
  }
};

struct Outcome {
  double seconds = -1;  // negative: the download failed
  double cpuSeconds = 0;
  int frames = 0, paints = 0;
};

// One download; with a window, its messages run until the download ends.
Outcome Download(const std::wstring& url, const std::wstring& path, CountingMainWnd* window) {
  Outcome outcome;
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> final{0};
  {
    CCurlDownloader downloader(
        [&](int code, double, const std::wstring&) {
          if (code != DL_CODE_SUCCESS && code != DL_CODE_FAIL) return;
          final = code;
          SetEvent(done);
        },
        url, path);
    const int frames = window ? window->frames : 0, paints = window ? window->paints : 0;
    const double cpu = ProcessCpuSeconds();
    const double begun = Now();
    downloader.StartDownload();
    if (window) {
      IWindowSystemUI& system = PlatformWindowSystem();
      while (Now() - begun < kDownloadLimitMs / 1000.0 &&
             MsgWaitForMultipleObjectsEx(1, &done, 1000, QS_ALLINPUT, MWMO_INPUTAVAILABLE) != WAIT_OBJECT_0)
        TestSupport::Settle(system);
    } else {
      WaitForSingleObject(done, kDownloadLimitMs);
    }
    outcome.seconds = Now() - begun;
    outcome.cpuSeconds = ProcessCpuSeconds() - cpu;
    if (window) {
      outcome.frames = window->frames - frames;
      outcome.paints = window->paints - paints;
    }
  }
  CloseHandle(done);
  if (final != DL_CODE_SUCCESS) outcome.seconds = -1;
  // The file's pages are written before it goes, so no later download pays
  // for this one's write-back.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    FlushFileBuffers(file);
    CloseHandle(file);
  }
  DeleteFileW(path.c_str());
  return outcome;
}

// The download beside the main window on its installing page.
Outcome DownloadWithAnimation(const std::wstring& url, const std::wstring& path) {
  IWindowSystemUI& system = PlatformWindowSystem();
  auto window = std::make_unique<CountingMainWnd>();
  // An earlier installation's questions are answered "closed" unseen.
  window->SetMessageWindowRunner([](const std::wstring&, const std::wstring&, const std::wstring&) { return 1; });
  if (!window->Open(0, L"Pellux视频工具箱")) return {};
  window->CenterWindow();
  window->ShowWindow();
  TestSupport::Settle(system);
  auto* pages = static_cast<CTabLayoutUI*>(window->Host().FindControl(L"mainTabLt"));
  if (!pages || !pages->SelectItem(2) || window->CurrentPage() != 2) return {};
  TestSupport::Settle(system);
  Outcome outcome = Download(url, path, window.get());
  window.reset();
  TestSupport::Settle(system);
  return outcome;
}

}  // namespace

int main() {
  curl_global_init(CURL_GLOBAL_ALL);
  InstallerSettings::IsEnableAppAnalytics = false;
  SetSkinModule(GetModuleHandleW(nullptr));
  UseSevenZipArchives(true);
  CWndShadow::Initialize();

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path =
      std::wstring(temp) + L"kelvra-animated-download-" + std::to_wstring(GetCurrentProcessId()) + L".exe";
  int status = 0;
  {
    fixtures::PackageServer server(256 * kMiB);
    const std::string address = server.PackageUrl();
    const std::wstring url(address.begin(), address.end());
    const double mib = static_cast<double>(server.Size()) / kMiB;
    std::printf("download of %.0f MiB over loopback beside the animated installing page, %d rounds alternating\n",
                mib, kRounds);
    std::vector<double> withWindow, without, cpuWith, cpuWithout, costWith, costWithout;
    for (int round = 0; round < kRounds; ++round) {
      Outcome animated, bare;
      // Each round starts with the other one.
      for (int turn = 0; turn < 2; ++turn) {
        if ((round + turn) % 2 == 0)
          animated = DownloadWithAnimation(url, path);
        else
          bare = Download(url, path, nullptr);
      }
      if (animated.seconds <= 0 || bare.seconds <= 0) {
        std::printf("  round %d failed (%s)\n", round + 1, animated.seconds <= 0 ? "with the window" : "without");
        status = 1;
        continue;
      }
      withWindow.push_back(mib / animated.seconds);
      without.push_back(mib / bare.seconds);
      cpuWith.push_back(animated.cpuSeconds / animated.seconds);
      cpuWithout.push_back(bare.cpuSeconds / bare.seconds);
      costWith.push_back(1000 * animated.cpuSeconds / mib);
      costWithout.push_back(1000 * bare.cpuSeconds / mib);
      std::printf("  round %d: with the window %7.1f MiB/s, CPU %3.0f %% (%d frames, %.0f/s; %d paints)   "
                  "without %7.1f MiB/s, CPU %3.0f %%\n",
                  round + 1, withWindow.back(), 100 * cpuWith.back(), animated.frames,
                  animated.frames / animated.seconds, animated.paints, without.back(), 100 * cpuWithout.back());
    }
    if (!withWindow.empty()) {
      std::printf("  throughput with the window: best %.1f, median %.1f MiB/s; without: best %.1f, median %.1f MiB/s\n",
                  Max(withWindow), Median(withWindow), Max(without), Median(without));
      std::printf("  with / without: best %.3f, median %.3f (target >= %.2f)\n", Max(withWindow) / Max(without),
                  Median(withWindow) / Median(without), kTarget);
      std::printf("  CPU share of the wall time (100 %% = one core): with the window median %.0f %% "
                  "(%.0f-%.0f %%), without median %.0f %% (%.0f-%.0f %%)\n",
                  100 * Median(cpuWith), 100 * Min(cpuWith), 100 * Max(cpuWith), 100 * Median(cpuWithout),
                  100 * Min(cpuWithout), 100 * Max(cpuWithout));
      // CPU time per MiB depends less on what else the machine runs than
      // wall time does.
      std::printf("  CPU time per MiB, median: with the window %.1f ms, without %.1f ms\n", Median(costWith),
                  Median(costWithout));
    }
  }
  curl_global_cleanup();
  return status;
}
