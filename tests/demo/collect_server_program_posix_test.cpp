// The demo's collection server program, run as a child: the installer's event
// helpers post to it through the real tracker, and it prints each record as
// its batch arrives; it ends on SIGTERM and at its time limit by itself.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "analytics/core/form_post.h"
#include "analytics/tracker_fixture.h"
#include "app/event_helpers.h"
#include "app/installer_settings.h"
#include "support/program_runner.h"
#include "utils/child_process.h"

namespace {

using S = InstallerSettings;
using namespace std::chrono_literals;

const EventProperties kInstaller{{L"AB", L"IN"}};

class CollectServerProgram : public TrackerTest {
 protected:
  void TearDown() override {
    // Never left behind, whatever failed (it would end by its limit anyway).
    if (child_.ProcessId() != 0 && child_.IsRunning()) {
      kill(static_cast<pid_t>(child_.ProcessId()), SIGTERM);
      child_.Wait(30000);
    }
    S::ApplyDefaults();
    ReadSettingsFile();
    TrackerTest::TearDown();
  }

  void Start(int maxSeconds) {
    child_.Start(L"\"" + BesideTestProgram(L"collect-server") + L"\" --max-seconds " +
                 std::to_wstring(maxSeconds));
  }

  // Reads the program's output until it holds `text` (with none: until its
  // end); false when the output ended first. The limit is only against a hang.
  bool WaitForOutput(const std::optional<std::string>& text) {
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!text || output_.find(*text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > limit) return false;
      child_.WaitForOutput(200);
      char buffer[4096];
      const std::optional<size_t> read = child_.ReadOutputNow(buffer, sizeof buffer);
      if (!read) return !text;  // the end of its output
      output_.append(buffer, *read);
    }
    return true;
  }

  std::string CollectionUrl() const {
    const std::string marker = "listening on 127.0.0.1:";
    const size_t at = output_.find(marker);
    const std::string port = output_.substr(at + marker.size(), output_.find('\n', at) - at - marker.size());
    return "http://127.0.0.1:" + port + "/sa?project=pc";
  }

  Utils::ChildProcess child_;
  std::string output_;
};

TEST_F(CollectServerProgram, PrintsEachEventOfEachBatchAndStopsOnSigterm) {
  Start(120);
  ASSERT_TRUE(WaitForOutput("listening on 127.0.0.1:")) << output_;
  ASSERT_TRUE(WaitForOutput("\n")) << output_;
  const std::string url = CollectionUrl();

  S::ApplyDefaults();
  S::InstallerFileName = L"KelvraInstaller.exe";
  S::AnalyticsUrl = Utils::NarrowToWide(url, Utils::kUtf8CodePage);
  StartAnalytics();
  TrackTaskEvent(L"开始下载大包", L"", 0.0f, kInstaller);
  TrackClickEvent(kInstaller, L"立即安装");
  TrackViewEvent(kInstaller);
  TrackTaskEvent(L"下载失败原因", L"1.code=7；2.msg=\"x\"", 2.5f, kInstaller);
  TrackClickEvent({}, L"other");
  StopAnalytics();  // the batch leaves now
  ASSERT_TRUE(WaitForOutput("event 5:")) << output_;

  // A body that is no batch is reported as such.
  EXPECT_EQ(usage_analytics::PostForm(url, "data_list=%ZZ&gzip=1").code, 200);
  ASSERT_TRUE(WaitForOutput("batch 2:")) << output_;

  kill(static_cast<pid_t>(child_.ProcessId()), SIGTERM);
  ASSERT_TRUE(WaitForOutput("stopped")) << output_;
  ASSERT_TRUE(child_.Wait(30000));
  EXPECT_EQ(child_.ExitCode(), 0u);
  ASSERT_TRUE(WaitForOutput(std::nullopt));
  const std::string expected =
      "batch 1: 5 records\n"
      "event 1: QzEventTask [IN] task \"开始下载大包\" reason \"\" elapsed 0\n"
      "event 2: QzEventClick [IN] click \"立即安装\"\n"
      "event 3: QzEventView [IN] view \"安装中\"\n"
      "event 4: QzEventTask [IN] task \"下载失败原因\" reason \"1.code=7；2.msg=\\\"x\\\"\" elapsed 2.5\n"
      "event 5: QzEventClick click \"other\"\n"
      "batch 2: not decoded (bad percent-encoding)\n"
      "stopped (signal): 2 batches, 5 events\n";
  EXPECT_EQ(output_.substr(output_.find('\n') + 1), expected);
}

TEST_F(CollectServerProgram, StopsByItselfAtItsTimeLimit) {
  Start(1);
  ASSERT_TRUE(child_.Wait(60000));  // 1 s; the rest is room for a slow machine
  EXPECT_EQ(child_.ExitCode(), 0u);
  ASSERT_TRUE(WaitForOutput(std::nullopt));
  EXPECT_NE(output_.find("\nstopped (time limit): 0 batches, 0 events\n"), std::string::npos) << output_;
}

}  // namespace
