#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include "analytics/core/sdk_fixture.h"
#include "utils/files.h"

namespace {

using usage_analytics::PropertiesNode;
using usage_analytics::Sdk;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SdkConcurrency : public SdkTest {
 protected:
  std::vector<std::string> StagedLines() const {
    return Lines(Utils::ReadFileBytes(folder_.File(L"staging.txt")).value_or(""));
  }
};

// A call that already holds the instance when shutdown saves the queue still
// has its record kept: it goes to the staging file, not into a queue that is
// never sent again.
TEST_F(SdkConcurrency, ARecordAddedAfterShutdownGoesToTheStagingFile) {
  ASSERT_TRUE(Start("device-1"));
  ASSERT_TRUE(Sdk::Track("Before", PropertiesNode()));
  const std::shared_ptr<Sdk> held = Sdk::Instance();
  Sdk::Shutdown();
  EXPECT_EQ(StagedLines().size(), 1u);

  held->consumer().AddRecordText(R"({"event":"After"})");
  const std::vector<std::string> staged = StagedLines();
  ASSERT_EQ(staged.size(), 2u);
  EXPECT_EQ(fixtures::ParseJson(staged[0])["event"].asString(), "Before");
  EXPECT_EQ(staged[1], R"({"event":"After"})");
  EXPECT_EQ(held->consumer().QueueLength(), 0u);
  EXPECT_FALSE(Sdk::Track("Later", PropertiesNode()));  // no instance: refused
}

TEST_F(SdkConcurrency, EveryAcceptedRecordSurvivesAShutdownInTheMiddle) {
  ASSERT_TRUE(Start("device-1"));
  constexpr int kThreads = 4, kEach = 200;
  std::atomic<int> accepted{0}, started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      ++started;
      for (int i = 0; i < kEach; ++i)
        if (Sdk::Track("Racing", PropertiesNode())) ++accepted;
    });
  while (started < kThreads) std::this_thread::yield();
  Sdk::Shutdown();
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(StagedLines().size(), static_cast<size_t>(accepted.load()));
}

// Each sign-in replaces exactly the id it read: two sign-ins never both take
// the same previous id, so the history chains from the device to the last user.
TEST_F(SdkConcurrency, SignupsOnTwoThreadsEachReplaceADifferentId) {
  ASSERT_TRUE(Start("device-1"));
  constexpr int kEach = 500;  // 1000 records: within the queue's 1024
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (const char* prefix : {"a", "b"})
    threads.emplace_back([prefix, &ready] {
      ++ready;
      while (ready < 2) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) Sdk::TrackSignup(prefix + std::to_string(i));
    });
  for (std::thread& thread : threads) thread.join();

  std::set<std::string> originals, logins;
  for (const Json::Value& record : Queued()) {
    EXPECT_TRUE(originals.insert(record["original_id"].asString()).second) << record["original_id"].asString();
    logins.insert(record["distinct_id"].asString());
  }
  EXPECT_EQ(originals.size(), 2u * kEach);
  EXPECT_EQ(originals.count("device-1"), 1u);
  const std::string last = Sdk::Instance()->ReadState().identity.distinctId;
  EXPECT_EQ(originals.count(last), 0u);
  EXPECT_TRUE(Sdk::Instance()->ReadState().identity.isLoginId);
}

}  // namespace

namespace {

// Ending one instance: an instance that is no longer the running one is left
// alone, and a send task that never ends holds the shutdown only until the
// deadline given.
TEST_F(SdkConcurrency, ShuttingDownAnInstanceEndsOnlyThatOneAndWaitsForTheSendOnlySoLong) {
  std::weak_ptr<Sdk> first, second;
  ASSERT_TRUE(usage_analytics::Sdk::Init(StagingPath(), "http://127.0.0.1:9/sa", "device-1", false, &first));
  ASSERT_FALSE(first.expired());
  std::weak_ptr<Sdk> none;
  ASSERT_TRUE(usage_analytics::Sdk::Init(StagingPath(), "http://127.0.0.1:9/sa", "device-2", false, &none));
  EXPECT_TRUE(none.expired());  // one existed: this call made none
  Sdk::Shutdown();
  ASSERT_TRUE(usage_analytics::Sdk::Init(StagingPath(), "http://127.0.0.1:9/sa", "device-3", false, &second));

  const auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
  Sdk::Shutdown(first, soon);  // an earlier instance: the running one stays
  ASSERT_NE(Sdk::Instance(), nullptr);
  EXPECT_EQ(Sdk::Instance(), second.lock());

  // A send task that holds the lock until the test lets it go.
  std::promise<void> holding, release;
  std::thread sender([&] {
    std::lock_guard sending(usage_analytics::SendLock());
    holding.set_value();
    release.get_future().wait();
  });
  holding.get_future().wait();
  ASSERT_TRUE(Sdk::Track("Queued", PropertiesNode()));
  Sdk::Shutdown(second, std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
  release.set_value();
  sender.join();
  EXPECT_EQ(Sdk::Instance(), nullptr);
  ASSERT_EQ(StagedLines().size(), 1u);
  EXPECT_EQ(fixtures::ParseJson(StagedLines()[0])["event"].asString(), "Queued");
}

}  // namespace
