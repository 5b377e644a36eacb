#include "app/crash_filter.h"

#include <gtest/gtest.h>

#include "fixtures/collect_server.h"
#include "support/program_runner.h"
#include "support/test_files.h"
#include "utils/text_convert.h"

namespace {

// A real program crashes with the filter installed. The filter reports from
// its reporter thread and lets the system's default handling end the process,
// so the program ends by the crash itself: a fault inside the filter would end
// it by another (a null tracker read, for one). Before the tracker starts
// there is nothing to report; when the crashed thread holds the send lock the
// report cannot be sent, and the process still ends after the filter's
// bounded wait instead of hanging.
TEST(CrashFilter, ACrashIsReportedWhenItCanBeAndTheProcessEndsByTheCrash) {
  struct Case {
    const wchar_t* when;
    bool reported;
  };
  for (const Case& c : {Case{L"before-start", false}, Case{L"running", true}, Case{L"send-lock", false}}) {
    SCOPED_TRACE(Utils::WideToNarrow(c.when, Utils::kUtf8CodePage));
    fixtures::CollectServer server;
    TempFolder folder;
    const std::wstring url = Utils::NarrowToWide(server.Url(), Utils::kUtf8CodePage);
    // The wait is bounded by the filter's limit; the rest is room for a slow
    // machine (and for Wine's own crash handling).
    const std::optional<int> exitCode =
        RunProgram(BesideTestProgram(L"ChildFixture"), {L"--crash", url, folder.Path().wstring(), c.when}, 90000);
    ASSERT_TRUE(exitCode.has_value()) << "the crashed program did not end";
    EXPECT_EQ(*exitCode, IllegalInstructionExitCode());

    std::vector<std::string> events;
    for (const Json::Value& record : server.Records()) {
      const Json::Value& p = record["properties"];
      events.push_back(record["event"].asString() + " " + p["qz_task_name"].asString() +
                       p["app_crashed_reason"].asString());
    }
    if (c.reported) {
      EXPECT_EQ(events, (std::vector<std::string>{"QzEventTask 崩溃退出", "AppCrashed 崩溃"}));
    } else {
      EXPECT_TRUE(events.empty()) << testing::PrintToString(events);
    }
  }
}

}  // namespace
