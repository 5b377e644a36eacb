// A scratch place for a tracker under test: its files go into a folder of
// the test's own and its records to a collection server in the test process.
// Afterwards delivery threads are awaited and the core is torn down, so tests
// never see each other's tracker.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analytics/analytics_files.h"
#include "analytics/core/delivery.h"
#include "analytics/core/sdk.h"
#include "analytics/core/send_status.h"
#include "analytics/usage_tracker.h"
#include "fixtures/collect_server.h"
#include "support/test_files.h"
#include "utils/module_path.h"
#include "utils/profile_access.h"
#include "utils/text_convert.h"

class TrackerTest : public ::testing::Test {
 protected:
  TrackerTest() { kelvra::usage::SetAnalyticsBaseFolderForTesting(folder_.Path().wstring()); }
  ~TrackerTest() override { kelvra::usage::SetAnalyticsBaseFolderForTesting(std::nullopt); }

  void TearDown() override {
    EXPECT_TRUE(usage_analytics::WaitForDeliveryThreads(std::chrono::seconds(30)));
    usage_analytics::Sdk::Shutdown();
    usage_analytics::SetLastSendSucceeded(false);
  }

  static constexpr char kAppName[] = "PXVideoTools.downloader";

  kelvra::usage::UsageTrackerConfig Config() const {
    kelvra::usage::UsageTrackerConfig config;
    config.appName = kAppName;
    config.appVersion = "1.7.9";
    config.appStore = "KelvraInstaller.exe";
    config.dlAppId = "PXVideoTools";
    config.serverUrl = server_.Url();
    return config;
  }

  std::wstring DataFile(const std::wstring& suffix) const {
    const wchar_t sep = Utils::kPathSeparator;
    const std::wstring app = Utils::NarrowToWide(kAppName, Utils::kUtf8CodePage);
    return folder_.Path().wstring() + sep + L"QZLocal" + sep + app + sep + app + suffix;
  }
  std::wstring StateFile() const { return DataFile(L"_QZSConfigure.ini"); }

  std::string Stored(const wchar_t* section, const wchar_t* key) const {
    return Utils::WideToNarrow(Utils::ReadProfileString(section, key, L"", 128, StateFile()), Utils::kUtf8CodePage);
  }

  TempFolder folder_;
  fixtures::CollectServer server_;
};
