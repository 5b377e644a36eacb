#include "app/event_helpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <sstream>
#include <thread>

#include "analytics/tracker_fixture.h"
#include "app/installer_settings.h"
#include "fixtures/batch_decoding.h"
#include "support/standard_error_capture.h"
#include "utils/files.h"

namespace {

using S = InstallerSettings;
using Clock = std::chrono::steady_clock;

const EventProperties kInstaller{{L"AB", L"IN"}};

std::wstring Wide(const std::string& text) { return Utils::NarrowToWide(text, Utils::kUtf8CodePage); }

class EventHelpers : public TrackerTest {
 protected:
  void SetUp() override { UseServer(server_.Url()); }
  void TearDown() override {
    StopAnalytics();
    S::ApplyDefaults();
    ReadSettingsFile();
    TrackerTest::TearDown();
  }

  static void UseServer(const std::string& url) {
    S::ApplyDefaults();
    S::InstallerFileName = L"KelvraInstaller.exe";
    S::AnalyticsUrl = Wide(url);
  }

  std::vector<std::string> StagedLines() const {
    std::vector<std::string> lines;
    std::istringstream in(Utils::ReadFileBytes(DataFile(L"_QZSStaging.txt")).value_or(""));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The installer's three deferred reports, as one run sends them.
  static void ReportRun(const std::wstring& reason) {
    StartAnalytics();
    TrackTaskEvent(L"下载失败原因", reason, 1.5f, kInstaller);
    TrackClickEvent(kInstaller, L"defaultInstallBtn");
    TrackViewEvent(kInstaller);
    StopAnalytics();
  }
};

TEST_F(EventHelpers, RecordsReachTheServerAndSurviveARunWithoutIt) {
  // First run: delivered when the tracker stops.
  ReportRun(L"first");
  std::vector<Json::Value> records = server_.Records();
  ASSERT_EQ(records.size(), 3u);
  const std::string distinctId = Stored(L"Base", L"DistinctId");
  ASSERT_FALSE(distinctId.empty());
  const char* const names[] = {"QzEventTask", "QzEventClick", "QzEventView"};
  for (size_t i = 0; i < 3; ++i) {
    const Json::Value& record = records[i];
    const Json::Value& p = record["properties"];
    EXPECT_EQ(record["event"].asString(), names[i]);
    EXPECT_EQ(record["distinct_id"].asString(), distinctId);
    EXPECT_EQ(p["qzc_ab"].asString(), "IN") << names[i];
    EXPECT_TRUE(p["$is_first_time"].asBool());
    EXPECT_EQ(p["qz_app_id"].asString(), "PXVideoTools.downloader");
    EXPECT_EQ(p["qz_app_store"].asString(), "KelvraInstaller.exe");
    EXPECT_EQ(p["qz_dlapp_id"].asString(), "PXVideoTools");
    EXPECT_EQ(p["$app_version"].asString(), "1.7.9");
    EXPECT_EQ(p["qz_sdk"].asString(), "WindowsCPP");
  }
  EXPECT_EQ(records[0]["properties"]["qz_task_name"].asString(), "下载失败原因");
  EXPECT_EQ(records[0]["properties"]["qz_reason"].asString(), "first");
  EXPECT_EQ(records[0]["properties"]["qz_task_elapsed"].asDouble(), 1.5);
  EXPECT_EQ(records[1]["properties"]["qz_name"].asString(), "defaultInstallBtn");
  EXPECT_EQ(records[1]["properties"]["qz_click_type"].asString(), "Button");
  EXPECT_EQ(records[2]["properties"]["qz_name"].asString(), "安装中");

  // Second run: nobody listens (on a port this test holds), so the records
  // are staged.
  {
    StandardErrorCapture errors;
    const fixtures::RefusingPort refusing;
    UseServer(refusing.Url());
    ReportRun(L"second");
    ASSERT_TRUE(usage_analytics::WaitForDeliveryThreads(std::chrono::seconds(30)));
  }
  EXPECT_EQ(StagedLines().size(), 3u);
  EXPECT_EQ(server_.Records().size(), 3u);

  // Third run: the staged records go first, then the run's own; none twice.
  UseServer(server_.Url());
  StartAnalytics();
  TrackClickEvent(kInstaller, L"openProduceBtn");
  StopAnalytics();
  records = server_.Records();
  ASSERT_EQ(records.size(), 7u);
  std::vector<std::string> seen;
  std::set<Json::Value> unique;  // Json::Value orders by content
  for (const Json::Value& record : records) {
    const Json::Value& p = record["properties"];
    seen.push_back(record["event"].asString() + " " + p["qz_reason"].asString() + p["qz_name"].asString());
    unique.insert(record);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "QzEventTask first", "QzEventClick defaultInstallBtn", "QzEventView 安装中",
                      "QzEventTask second", "QzEventClick defaultInstallBtn", "QzEventView 安装中",
                      "QzEventClick openProduceBtn"}));
  EXPECT_EQ(unique.size(), 7u);
  EXPECT_TRUE(StagedLines().empty());
}

// A task is counted only by its delivery step (on a thread of its own before
// the first successful post); stopping right after still sends it.
TEST_F(EventHelpers, ALoneTaskIsSentWhenTheTrackerStops) {
  StartAnalytics();
  TrackTaskEvent(L"libcurl初始化失败", L"", 0.0f, kInstaller);
  StopAnalytics();
  const std::vector<Json::Value> records = server_.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["properties"]["qz_task_name"].asString(), "libcurl初始化失败");
  EXPECT_EQ(records[0]["properties"]["qz_task_elapsed"].asDouble(), 0.0);
  EXPECT_TRUE(StagedLines().empty());
}

// A server that never answers while deliveries on threads of their own are
// still posting to it: the tracker's end starts no post after 10 s and cuts
// each off after 3 s, so the exit is bounded however many deliveries wait.
// (Each of the six would otherwise hold the exit for three posts; more
// records than one batch keep the queue from looking empty while a batch is
// out.) Every record is staged.
TEST_F(EventHelpers, AnUnresponsiveServerDelaysTheExitOnlyByTheBoundedPosts) {
  server_.StallAnswers();
  StandardErrorCapture errors;
  StartAnalytics();
  constexpr int kClicks = 40;
  for (int i = 0; i < kClicks; ++i) TrackClickEvent(kInstaller, L"defaultInstallBtn");
  ASSERT_TRUE(usage_analytics::WaitForDeliveryThreads(std::chrono::seconds(30)));  // the clicks are counted
  constexpr int kCrashReports = 6;  // delivered at once: each on a thread of its own, none has succeeded yet
  for (int i = 0; i < kCrashReports; ++i) TrackCrashEvent(L"崩溃");
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(30)));  // one delivery is inside its post

  const auto start = Clock::now();
  StopAnalytics();
  const auto elapsed = Clock::now() - start;
  server_.ReleaseStalled();
  // About 13 s at most; the rest is room for a slow machine, well below the
  // 54 s that six deliveries of three posts each would take.
  EXPECT_LT(elapsed, std::chrono::seconds(30));
  EXPECT_TRUE(usage_analytics::WaitForDeliveryThreads(std::chrono::seconds(30)));
  EXPECT_EQ(StagedLines().size(), static_cast<size_t>(kClicks + kCrashReports));
}

TEST_F(EventHelpers, NothingIsSentWhileAnalyticsIsOff) {
  S::IsEnableAppAnalytics = false;
  StartAnalytics();
  EXPECT_TRUE(CurrentTracker().expired());

  S::IsEnableAppAnalytics = true;
  StartAnalytics();
  ASSERT_FALSE(CurrentTracker().expired());
  S::IsEnableAppAnalytics = false;  // as "-isenableappanalytics false" after the start
  TrackTaskEvent(L"崩溃退出", L"", 0.0f, kInstaller);
  TrackClickEvent(kInstaller, L"defaultInstallBtn");
  TrackViewEvent(kInstaller);
  TrackCrashEvent(L"崩溃");
  S::IsEnableAppAnalytics = true;
  StopAnalytics();
  EXPECT_TRUE(CurrentTracker().expired());
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_TRUE(StagedLines().empty());
}

// A second start replaces the tracker; the new one keeps a working core.
TEST_F(EventHelpers, StartingAgainReplacesTheTracker) {
  StartAnalytics();
  const std::weak_ptr<kelvra::usage::UsageTracker> first = CurrentTracker();
  StartAnalytics();
  EXPECT_TRUE(first.expired());
  ASSERT_FALSE(CurrentTracker().expired());
  TrackClickEvent(kInstaller, L"defaultInstallBtn");
  StopAnalytics();
  ASSERT_EQ(server_.Records().size(), 1u);
  EXPECT_EQ(server_.Records()[0]["event"].asString(), "QzEventClick");
}

TEST_F(EventHelpers, AMalformedGroupLeavesOutOnlyTheGroup) {
  StartAnalytics();
  TrackClickEvent({{L"AB", L"in"}}, L"a");
  TrackClickEvent({{L"AB", L""}}, L"b");
  TrackClickEvent({{L"Other", L"IN"}}, L"c");
  StopAnalytics();
  const std::vector<Json::Value> records = server_.Records();
  ASSERT_EQ(records.size(), 3u);
  for (const Json::Value& record : records) EXPECT_FALSE(record["properties"].isMember("qzc_ab"));
}

// Workers report while the UI thread stops the tracker. Every call that
// returned before the stop began is delivered, none that began after the
// stop returned is, and nothing arrives twice.
TEST_F(EventHelpers, WorkersMayReportWhileTheTrackerStops) {
  StartAnalytics();
  constexpr int kThreads = 3, kMostCalls = 300, kCallsAfterStop = 5;
  enum Phase { kBefore, kStopping, kStopped };
  std::atomic<int> phase{kBefore};
  std::atomic<int> calls{0};
  struct Call {
    std::string tag;
    int phaseBefore, phaseAfter;
  };
  std::vector<std::vector<Call>> made(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      int afterStop = 0;
      for (int i = 0; i < kMostCalls && afterStop < kCallsAfterStop; ++i) {
        const std::string tag = std::to_string(t) + "-" + std::to_string(i);
        const int before = phase.load();
        TrackTaskEvent(L"下载失败原因", Wide(tag), 0.0f, kInstaller);
        made[t].push_back({tag, before, phase.load()});
        ++calls;
        if (before == kStopped) ++afterStop;
      }
    });
  const auto limit = Clock::now() + std::chrono::seconds(30);
  while (calls < kThreads * 5 && Clock::now() < limit) std::this_thread::yield();
  phase = kStopping;
  StopAnalytics();
  // The tracker has ended here, on this thread, whatever the workers do.
  EXPECT_EQ(usage_analytics::Sdk::Instance(), nullptr);
  phase = kStopped;
  for (std::thread& worker : workers) worker.join();
  EXPECT_TRUE(CurrentTracker().expired());
  ASSERT_TRUE(usage_analytics::WaitForDeliveryThreads(std::chrono::seconds(30)));

  std::vector<std::string> delivered;
  for (const Json::Value& record : server_.Records()) delivered.push_back(record["properties"]["qz_reason"].asString());
  for (const std::string& line : StagedLines()) delivered.push_back(fixtures::ParseJson(line)["properties"]["qz_reason"].asString());
  const std::set<std::string> tags(delivered.begin(), delivered.end());
  EXPECT_EQ(tags.size(), delivered.size()) << "a record arrived twice";
  size_t known = 0;
  for (const std::vector<Call>& ofThread : made)
    for (const Call& call : ofThread) {
      const bool arrived = tags.count(call.tag) > 0;
      known += arrived;
      if (call.phaseAfter == kBefore) {
        EXPECT_TRUE(arrived) << call.tag;
      }
      if (call.phaseBefore == kStopped) {
        EXPECT_FALSE(arrived) << call.tag;
      }
    }
  EXPECT_EQ(known, tags.size()) << "a record no call made";
}

// A worker inside a helper while the UI thread stops analytics: the stop
// waits for it and ends the tracker itself, so the core is shut down (and
// the worker's record sent) by the time it returns, before libcurl is
// cleaned up. A helper after the stop does nothing.
TEST_F(EventHelpers, StopWaitsForAHelperInsideAndEndsTheTrackerItself) {
  usage_analytics::SetLastSendSucceeded(true);  // deliveries run on the reporting thread
  StartAnalytics();
  std::unique_lock sending(usage_analytics::SendLock());  // holds the worker inside its delivery
  std::thread worker([] { TrackClickEvent(kInstaller, L"worker"); });
  const auto limit = Clock::now() + std::chrono::seconds(30);
  const auto queued = [] {
    const auto sdk = usage_analytics::Sdk::Instance();
    return sdk && sdk->consumer().QueueLength() == 1;
  };
  while (!queued() && Clock::now() < limit) std::this_thread::yield();
  ASSERT_TRUE(queued());

  std::atomic<bool> stopReturned{false};
  bool coreGone = false;
  size_t sentBeforeReturn = 0;
  std::thread stopper([&] {
    StopAnalytics();
    coreGone = usage_analytics::Sdk::Instance() == nullptr;
    sentBeforeReturn = server_.Records().size();
    stopReturned = true;
  });
  while (!CurrentTracker().expired() && Clock::now() < limit) std::this_thread::yield();
  EXPECT_TRUE(CurrentTracker().expired());
  EXPECT_FALSE(stopReturned);  // the worker is still inside
  sending.unlock();
  worker.join();
  stopper.join();
  EXPECT_TRUE(coreGone);
  EXPECT_EQ(sentBeforeReturn, 1u);

  TrackClickEvent(kInstaller, L"after the stop");
  EXPECT_EQ(server_.Records().size(), 1u);
  EXPECT_TRUE(StagedLines().empty());
}

TEST(TrackerConfigFromSettings, EachSettingFeedsItsEntry) {
  struct Case {
    const char* name;
    std::string settingsFile;
    std::wstring installerName;
    kelvra::usage::UsageTrackerConfig expected;
  };
  const Case cases[] = {
      {"built-in defaults", "", L"KelvraInstaller.exe",
       {"PXVideoTools.downloader", "1.7.9", "KelvraInstaller.exe", "PXVideoTools", "", "", "", 0, ""}},
      {"settings file", "[Install]\r\nDlAppNameSuffix=.dl\r\nm_DlAppVersion=2.0.1\r\nAnalyticsUrl=http://127.0.0.1:9/sa\r\n",
       L"setup.exe", {"PXVideoTools.dl", "1.7.9", "setup.exe", "PXVideoTools", "2.0.1", "", "", 0, "http://127.0.0.1:9/sa"}},
      {"installer name in UTF-8", "", L"像素安装.exe",
       {"PXVideoTools.downloader", "1.7.9", "像素安装.exe", "PXVideoTools", "", "", "", 0, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    if (!c.settingsFile.empty()) WriteBytes(folder.File(kSettingsFileName), c.settingsFile);
    S::ApplyDefaults();
    ReadSettingsFile(folder.Path().wstring() + Utils::kPathSeparator + c.installerName);
    const kelvra::usage::UsageTrackerConfig config = TrackerConfigFromSettings();
    const auto& e = c.expected;
    EXPECT_EQ(config.appName, e.appName);
    EXPECT_EQ(config.appVersion, e.appVersion);
    EXPECT_EQ(config.appStore, e.appStore);
    EXPECT_EQ(config.dlAppId, e.dlAppId);
    EXPECT_EQ(config.dlAppVersion, e.dlAppVersion);
    EXPECT_EQ(config.reserved, e.reserved);
    EXPECT_EQ(config.logFilePath, e.logFilePath);
    EXPECT_EQ(config.edition, e.edition);
    EXPECT_EQ(config.serverUrl, e.serverUrl);
  }
  S::ApplyDefaults();
  ReadSettingsFile();
}

}  // namespace
