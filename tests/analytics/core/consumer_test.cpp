/*
 * Tests the analytics Consumer against a local collect server. It covers batches of at most thirty
 * records posted oldest first, a queue capped at the newest 1024, failed batches put back in
 * front, and a staging file that carries records from one run to the next. Every record is
 * "{"n":k}", so each expectation is a list of record numbers read back from queue, requests or
 * file. TearDown clears the process-wide last-send flag so one test's result cannot reach the
 * next.
 */
#include "analytics/core/consumer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>

#include "analytics/core/send_status.h"
#include "fixtures/batch_decoding.h"
#include "fixtures/collect_server.h"
#include "support/diag_capture.h"
#include "support/standard_error_capture.h"
#include "support/test_files.h"
#include "utils/text_convert.h"

namespace {

using fixtures::CollectServer;
using usage_analytics::Consumer;

// The numbered record text used in every test.
std::string Record(int n) { return "{\"n\":" + std::to_string(n) + "}"; }

// Record numbers of stored texts, such as QueuedRecords() answers.
std::vector<int> Numbers(const std::vector<std::string>& texts) {
  std::vector<int> numbers;
  for (const std::string& text : texts) numbers.push_back(fixtures::ParseJson(text)["n"].asInt());
  return numbers;
}

// Record numbers of records the server already decoded.
template <typename Records>
std::vector<int> NumbersOf(const Records& records) {
  std::vector<int> numbers;
  for (const Json::Value& record : records) numbers.push_back(record["n"].asInt());
  return numbers;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> numbers;
  for (int n = from; n < to; ++n) numbers.push_back(n);
  return numbers;
}

// Read in binary so the newline bytes compare exactly.
std::string ReadFile(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ConsumerTest : public ::testing::Test {
 protected:
  void TearDown() override { usage_analytics::SetLastSendSucceeded(false); }

  // The staging path handed to the Consumer as UTF-8.
  std::string Staging() const {
    return Utils::WideToNarrow(folder_.File(L"staging.txt"), Utils::kUtf8CodePage);
  }
  std::unique_ptr<Consumer> Make(const std::string& url) {
    return std::make_unique<Consumer>(url, Staging());
  }
  void Fill(Consumer& consumer, int from, int to) {
    for (int n = from; n < to; ++n) consumer.AddRecordText(Record(n));
  }

  TempFolder folder_;
  CollectServer server_;
};

// 31 records make two posts: 0 to 29, then 30 alone.
TEST_F(ConsumerTest, SendsBatchesOfThirtyOldestFirst) {
  auto consumer = Make(server_.Url());
  Fill(*consumer, 0, 31);
  EXPECT_TRUE(consumer->Flush());
  EXPECT_EQ(consumer->QueueLength(), 0u);
  EXPECT_TRUE(usage_analytics::LastSendSucceeded());

  const std::vector<fixtures::CollectedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(NumbersOf(requests[0].records), Range(0, 30));
  EXPECT_EQ(NumbersOf(requests[1].records), Range(30, 31));
  for (const auto& request : requests) {
    EXPECT_EQ(request.decodeError, "");
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/sa");
    EXPECT_EQ(request.query, "pc");
    EXPECT_EQ(request.userAgent, "UsageAnalytics CPP SDK 0.9");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
  }
  // The stored texts are joined as they are.
  EXPECT_EQ(requests[1].batchText, "[{\"n\":30}]");
}

// An empty queue counts as success and posts nothing.
TEST_F(ConsumerTest, NothingQueuedMeansNoPost) {
  auto consumer = Make(server_.Url());
  EXPECT_TRUE(consumer->Flush());
  EXPECT_TRUE(consumer->FlushPart());
  EXPECT_EQ(server_.RequestCount(), 0u);
}

// Record 1025 pushes out the oldest, record 0, so 1 to 1024 remain.
TEST_F(ConsumerTest, HoldsTheNewest1024) {
  auto consumer = Make(server_.Url());
  Fill(*consumer, 0, 1025);
  const std::vector<int> queued = Numbers(consumer->QueuedRecords());
  ASSERT_EQ(queued.size(), 1024u);
  EXPECT_EQ(queued.front(), 1);
  EXPECT_EQ(queued.back(), 1024);
}

// A 204 fails too; only 200 counts. Each status gets a fresh consumer, and each Flush makes a
// single request, so the server sees two in all.
TEST_F(ConsumerTest, AnyStatusBut200FailsAndPutsTheBatchBack) {
  for (const int status : {204, 500}) {
    SCOPED_TRACE(status);
    // Set to true first, so the false below proves the failure cleared it.
    usage_analytics::SetLastSendSucceeded(true);
    server_.AnswerWith({status});
    auto consumer = Make(server_.Url());
    Fill(*consumer, 0, 31);
    DiagCapture diag;
    StandardErrorCapture errors;
    EXPECT_FALSE(consumer->Flush());
    // Flush stops at the first failed part, and the batch is back in front.
    EXPECT_EQ(Numbers(consumer->QueuedRecords()), Range(0, 31));
    EXPECT_FALSE(usage_analytics::LastSendSucceeded());
    // The error line carries the response body, which a 204 leaves empty.
    const std::string body = status == 204 ? "" : "status 500";
    EXPECT_EQ(errors.Text(), "UsageAnalytics SDK send failed: " + body + "\n");
    EXPECT_EQ(diag.Lines(), std::vector<std::wstring>{L"[usage] UsageAnalytics SDK send failed"});
  }
  EXPECT_EQ(server_.RequestCount(), 2u);
}

// Trace: records 0 to 29 are out in one batch while 1010 newer ones arrive. After the failure the
// cap of 1024 leaves room for 14, so only the batch's newest 14 (16 to 29) come back, in front of
// the newer records.
TEST_F(ConsumerTest, AFailedBatchKeepsOnlyWhatFitsBesideNewerRecords) {
  auto consumer = Make(server_.Url());
  Fill(*consumer, 0, 30);
  server_.AnswerWith({500});
  server_.StallAnswers();
  StandardErrorCapture errors;
  // Runs on another thread so the stalled answer does not block the test while records are added.
  auto part = std::async(std::launch::async, [&] { return consumer->FlushPart(); });
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(5)));
  Fill(*consumer, 1000, 2010);  // 1010 queued while the batch is out
  server_.ReleaseStalled();
  EXPECT_FALSE(part.get());

  std::vector<int> expected = Range(16, 30);  // the 14 newest of the batch
  const std::vector<int> newer = Range(1000, 2010);
  expected.insert(expected.end(), newer.begin(), newer.end());
  EXPECT_EQ(Numbers(consumer->QueuedRecords()), expected);
}

// Only complete record lines load: "not a record", the empty line and the unclosed "{"n":4" are
// dropped. Records 1, 2 and 3 go ahead of the already queued 10, and the file is emptied.
TEST_F(ConsumerTest, StagingLoadsRecordLinesOnceInFront) {
  WriteBytes(folder_.File(L"staging.txt"),
             "{\"n\":1}\n{\"n\":2}\nnot a record\n\n{\"n\":3}\n{\"n\":4\n");
  auto consumer = Make(server_.Url());
  consumer->AddRecordText(Record(10));
  consumer->LoadStaging();
  EXPECT_EQ(Numbers(consumer->QueuedRecords()), (std::vector<int>{1, 2, 3, 10}));
  EXPECT_EQ(ReadFile(folder_.File(L"staging.txt")), "");

  // A second LoadStaging loads nothing: record 5 is neither sent nor removed from the file.
  WriteBytes(folder_.File(L"staging.txt"), "{\"n\":5}\n");
  consumer->LoadStaging();
  EXPECT_TRUE(consumer->Flush());
  EXPECT_EQ(NumbersOf(server_.Records()), (std::vector<int>{1, 2, 3, 10}));
  EXPECT_EQ(ReadFile(folder_.File(L"staging.txt")), "{\"n\":5}\n");
}

// 1022 queued leave room for two, so of the three staged lines only the latest two, 2 and 3, go in
// front.
TEST_F(ConsumerTest, StagingFillsOnlyTheFreeRoomWithTheLatestLines) {
  std::string lines;
  for (int n = 1; n <= 3; ++n) lines += Record(n) + "\n";
  WriteBytes(folder_.File(L"staging.txt"), lines);
  auto consumer = Make(server_.Url());
  Fill(*consumer, 100, 100 + 1022);
  consumer->LoadStaging();
  const std::vector<int> queued = Numbers(consumer->QueuedRecords());
  ASSERT_EQ(queued.size(), 1024u);
  EXPECT_EQ(queued[0], 2);
  EXPECT_EQ(queued[1], 3);
  EXPECT_EQ(queued[2], 100);
}

TEST_F(ConsumerTest, ShutdownCarriesUnsentRecordsToTheNextRun) {
  {
    // The temporary server is destroyed at the end of this statement, so every send to its url
    // fails.
    auto consumer = Make(fixtures::CollectServer().Url());  // that server is gone again
    WriteBytes(folder_.File(L"staging.txt"), Record(0) + "\n");
    Fill(*consumer, 1, 4);
    consumer->Shutdown();
  }
  // The records Shutdown could not send are appended after the line already in the file.
  EXPECT_EQ(ReadFile(folder_.File(L"staging.txt")), "{\"n\":0}\n{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n");

  auto next = Make(server_.Url());
  next->AddRecordText(Record(4));
  // With no LoadStaging call, the staged records 0 to 3 still go out ahead of 4.
  EXPECT_TRUE(next->Flush());
  EXPECT_EQ(NumbersOf(server_.Records()), Range(0, 5));
  // DumpStaging leaves the staging file empty.
  next->DumpStaging();
  EXPECT_EQ(ReadFile(folder_.File(L"staging.txt")), "");
}

}  // namespace

namespace {

// After shutdown a record can only go to the staging file: when that cannot
// be written, the record is refused rather than lost without a word.
TEST_F(ConsumerTest, ARecordAfterShutdownIsStagedOrRefused) {
  struct Case {
    const char* name;
    std::string stagingPath;
    bool kept;
  };
  // The second case has an empty path, and the third names an existing folder, which cannot be
  // written as a file.
  const Case cases[] = {
      {"staging file", Staging(), true},
      {"no staging file", "", false},
      {"staging path names a folder", Utils::WideToNarrow(folder_.Path().wstring(), Utils::kUtf8CodePage), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built directly so that each case can pass its own staging path.
    Consumer consumer(server_.Url(), c.stagingPath);
    consumer.AddRecordText(Record(1));
    consumer.Shutdown();
    // AddRecordText answers whether the record was kept.
    EXPECT_EQ(consumer.AddRecordText(Record(2)), c.kept);
    if (c.kept) {
      // Shutdown saved record 1, and record 2 was appended after it.
      EXPECT_EQ(ReadFile(folder_.File(L"staging.txt")), Record(1) + "\n" + Record(2) + "\n");
    }
  }
  // Neither Shutdown nor a later record posts anything here.
  EXPECT_EQ(server_.RequestCount(), 0u);
}

// A batch that was out when the consumer shut down and then failed joins the
// staging file, after what shutdown saved.
TEST_F(ConsumerTest, ABatchFailingAfterShutdownIsStaged) {
  server_.AnswerWith({500});
  server_.StallAnswers();
  auto consumer = Make(server_.Url());
  Fill(*consumer, 0, 2);
  StandardErrorCapture errors;
  auto flush = std::async(std::launch::async, [&] { return consumer->FlushPart(); });
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(30)));
  // Record 2 is queued while records 0 and 1 are out, so Shutdown can stage only record 2.
  consumer->AddRecordText(Record(2));
  consumer->Shutdown();
  EXPECT_EQ(ReadFile(folder_.File(L"staging.txt")), Record(2) + "\n");
  server_.ReleaseStalled();
  EXPECT_FALSE(flush.get());
  // When the stalled batch fails, its records 0 and 1 join the file after record 2 instead of
  // going back into the queue.
  EXPECT_EQ(ReadFile(folder_.File(L"staging.txt")), Record(2) + "\n" + Record(0) + "\n" + Record(1) + "\n");
  EXPECT_EQ(consumer->QueueLength(), 0u);
}

}  // namespace
