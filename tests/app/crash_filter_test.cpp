#include "app/crash_filter.h"

#include <gtest/gtest.h>

#include "fixtures/collect_server.h"
#include "support/program_runner.h"
#include "support/test_files.h"
#include "utils/text_convert.h"

namespace {

// A real program crashes with analytics running: the crash is reported from
// the reporter thread and the process ends by the system's default handling.
// When the crashed thread holds the send lock the report cannot be sent, and
// the process still ends (after the filter's bounded wait) instead of hanging.
TEST(CrashFilter, ACrashIsReportedAndTheProcessEndsWhateverTheThreadHeld) {
  struct Case {
    const wchar_t* hold;
    bool reported;
  };
  for (const Case& c : {Case{L"none", true}, Case{L"send-lock", false}}) {
    SCOPED_TRACE(Utils::WideToNarrow(c.hold, Utils::kUtf8CodePage));
    fixtures::CollectServer server;
    TempFolder folder;
    const std::wstring url = Utils::NarrowToWide(server.Url(), Utils::kUtf8CodePage);
    // The wait is bounded by the filter's limit; the rest is room for a slow
    // machine (and for Wine's own crash handling).
    const std::optional<int> exitCode =
        RunProgram(BesideTestProgram(L"ChildFixture"), {L"--crash", url, folder.Path().wstring(), c.hold}, 90000);
    ASSERT_TRUE(exitCode.has_value()) << "the crashed program did not end";
    EXPECT_NE(*exitCode, 0);

    std::vector<std::string> events;
    for (const Json::Value& record : server.Records()) {
      const Json::Value& p = record["properties"];
      events.push_back(record["event"].asString() + " " + p["qz_task_name"].asString() +
                       p["app_crashed_reason"].asString());
    }
    if (c.reported) {
      EXPECT_EQ(events, (std::vector<std::string>{"QzEventTask 崩溃退出", "AppCrashed 崩溃"}));
    } else {
      EXPECT_TRUE(events.empty());
    }
  }
}

}  // namespace
