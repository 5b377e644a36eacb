// The single-connection downloader against the package server: the retry
// budget, the digest check and its one retry, the restart from inside a
// notification, and the order of notifications.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "download/curl_downloader.h"
#include "download_test_support.h"
#include "support/test_files.h"

namespace {

using namespace download_test;
using namespace std::chrono_literals;
constexpr uint64_t kMiB = 1048576;

// Records the pauses between attempts instead of sleeping through them.
struct Pauses {
  std::mutex mutex;
  std::vector<std::chrono::milliseconds> seen;
  CCurlDownloader::Pause Pause() {
    return [this](std::chrono::milliseconds delay) {
      std::lock_guard lock(mutex);
      seen.push_back(delay);
    };
  }
};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class CurlDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureCurl(); }
  TempFolder folder_;
  std::wstring Destination() const { return folder_.File(L"setup.exe"); }
};

TEST_F(CurlDownloaderTest, SpendsTheRetryBudgetByFailureKind) {
  enum Fault { kCutEveryTime, kServerError, kTooSmall, kDestinationBlocked };
  const struct {
    Fault fault;
    int code;
    size_t attempts;
  } cases[] = {
      {kCutEveryTime, CURLE_PARTIAL_FILE, 12},
      {kServerError, CURLE_HTTP_RETURNED_ERROR, 6},
      {kTooSmall, CurlClient::kSizeUnknown, 6},
      {kDestinationBlocked, CURLE_WRITE_ERROR, 6},
  };
  for (const auto& c : cases) {
    fixtures::PackageServer server(c.fault == kTooSmall ? kMiB - 1 : 2 * kMiB);
    if (c.fault == kCutEveryTime) server.CutGetsAfter(1000, 100);
    if (c.fault == kServerError) server.AnswerGetWith(500);
    if (c.fault == kDestinationBlocked)
      std::filesystem::create_directory(std::filesystem::path(Destination()));
    DiagCapture diag;
    Notes notes;
    Pauses pauses;
    {
      CCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl()), Destination(),
                                 pauses.Pause());
      downloader.StartDownload();
      ASSERT_TRUE(notes.WaitForEnds(1)) << c.code;
    }
    const auto all = notes.All();
    EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_FAIL})) << c.code;
    EXPECT_EQ(all.back().value, c.code);
    EXPECT_EQ(all.back().text, L"LibCurl");
    EXPECT_EQ(CountMessages(diag, L"CurlClient::Start", L"start download\r\n"), c.attempts) << c.code;
    EXPECT_EQ(CountMessages(diag, L"CCurlDownloader::dlThreadFun",
                            L"CurlDownLoader Code=" + std::to_wstring(c.code) + L"\r\n"),
              c.attempts - 1);
    EXPECT_EQ(pauses.seen, std::vector<std::chrono::milliseconds>(c.attempts - 1, 500ms)) << c.code;
    if (c.fault == kCutEveryTime) {
      // Each attempt resumed where the previous one was cut off.
      const auto gets = server.PackageRequests();
      ASSERT_GE(gets.size(), 2u);
      EXPECT_EQ(gets.back().range, "bytes=" + std::to_string(1000 * (c.attempts - 1)) + "-");
    }
    if (c.fault == kDestinationBlocked) {
      // One transfer; the later attempts found the part complete and only
      // tried to put it in place again.
      EXPECT_EQ(Count(server.PackageRequests(), "GET"), 1u);
      std::filesystem::remove(std::filesystem::path(Destination()));
    }
  }
}

// A throttled transfer through a redirect chain: progress comes at most once
// a second, only between 0 and 1, and the digest of the final address passes.
TEST_F(CurlDownloaderTest, ASuccessfulRunNotifiesInOrder) {
  fixtures::PackageServer server(2 * kMiB);
  server.Throttle(800 * 1024);
  Notes notes;
  const auto begun = std::chrono::steady_clock::now();
  {
    CCurlDownloader downloader(notes.Callback(), Wide(server.RedirectUrl(2)), Destination());
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun);
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_SUCCESS}));
  const auto all = notes.All();
  EXPECT_EQ(all.front().value, 1.0);
  EXPECT_EQ(all.back().text, L"LibCurl");
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
  size_t progress = 0;
  double last = 0;
  for (const Note& note : all) {
    if (note.code != DL_CODE_PROGRESS) continue;
    ++progress;
    EXPECT_GE(note.value, last);  // never backwards
    EXPECT_GT(note.value, 0.0);
    EXPECT_LE(note.value, 1.0);
    last = note.value;
  }
  EXPECT_GE(progress, 1u);
  // At most one per calendar second touched, however long a loaded machine takes.
  EXPECT_LE(progress, static_cast<size_t>(seconds.count()) + 2);
}

TEST_F(CurlDownloaderTest, ADigestMismatchRetriesOnceThenFails) {
  fixtures::PackageServer server(kMiB);
  Notes notes;
  DiagCapture diag;
  {
    CCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl(std::string(32, '0'))),
                               Destination());
    notes.RestartOnRetry(&downloader);
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_MD5_NOTICE, DL_CODE_RETRY,
                                             DL_CODE_START, DL_CODE_MD5_NOTICE, DL_CODE_FAIL}));
  for (const Note& note : notes.All()) {
    if (note.code == DL_CODE_MD5_NOTICE) {
      EXPECT_EQ(note.text, L"curl文件md5校验失败");
    }
    if (note.code == DL_CODE_RETRY || note.code == DL_CODE_FAIL) {
      EXPECT_EQ(note.value, 0.0);
      EXPECT_EQ(note.text, L"LibCurl");
    }
  }
  // The restart fetched the whole package again on a second worker.
  const auto requests = server.PackageRequests();
  EXPECT_EQ(Count(requests, "GET"), 2u);
  EXPECT_EQ(Count(requests, "HEAD"), 1u);
  EXPECT_EQ(CountMessages(diag, L"Utils::Thread::CallBack", L"THREAD BEGIN\r\n"), 2u);
}

TEST_F(CurlDownloaderTest, AnAddressWithoutADigestStillSucceeds) {
  const struct {
    std::string folder;
  } cases[] = {{"nodigest"}, {std::string(31, 'a')}, {std::string(33, 'a')}};
  for (const auto& c : cases) {
    fixtures::PackageServer server(kMiB);
    Notes notes;
    {
      CCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl(c.folder)), Destination());
      downloader.StartDownload();
      ASSERT_TRUE(notes.WaitForEnds(1));
    }
    EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_MD5_NOTICE, DL_CODE_SUCCESS}));
    // Found by its code: under load a progress note may come first.
    const auto all = notes.All();
    const auto notice = std::find_if(all.begin(), all.end(),
                                     [](const auto& note) { return note.code == DL_CODE_MD5_NOTICE; });
    ASSERT_NE(notice, all.end());
    EXPECT_EQ(notice->text, L"curl获取url-md5失败");
    EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
  }
}

TEST_F(CurlDownloaderTest, AnEmptyDestinationFailsAtOnce) {
  Notes notes;
  CCurlDownloader downloader(notes.Callback(), L"http://127.0.0.1:9/files/x/setup.exe", L"");
  downloader.StartDownload();
  ASSERT_TRUE(notes.WaitForEnds(1));
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_FAIL}));
  EXPECT_EQ(notes.All().back().value, 1.0);
  EXPECT_EQ(notes.All().back().text, L"");
}

// Going away mid-transfer, or while the server sits on the header request,
// ends the attempt instead of waiting it out (the stalled header alone would
// hold it 30 s, the throttled package for minutes).
TEST_F(CurlDownloaderTest, DestructionStopsARunningRequest) {
  const struct {
    bool stallHeader;
    std::chrono::seconds limit;
  } cases[] = {{false, 30s}, {true, 20s}};
  for (const auto& c : cases) {
    fixtures::PackageServer server(64 * kMiB);
    if (c.stallHeader) {
      server.StallHeads(30s);
    } else {
      server.Throttle(256 * 1024);
    }
    const std::wstring url = Wide(server.PackageUrl());  // the digest is taken here, not timed
    Notes notes;
    std::chrono::steady_clock::time_point begun;
    {
      CCurlDownloader downloader(notes.Callback(), url, Destination(), [](std::chrono::milliseconds) {});
      downloader.StartDownload();
      // The request under way: the header request held, or the body arriving.
      ASSERT_TRUE(WaitUntil([&] {
        return c.stallHeader ? Count(server.PackageRequests(), "HEAD") > 0
                             : Utils::FileSize(Destination() + L".part").value_or(0) > 0;
      })) << c.stallHeader;
      begun = std::chrono::steady_clock::now();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begun, c.limit) << c.stallHeader;
    EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_FAIL})) << c.stallHeader;
    EXPECT_FALSE(Utils::FileExists(Destination()));
    EXPECT_FALSE(Utils::FileExists(Destination() + L".part"));
  }
}

}  // namespace

// While the first worker is inside its DL_CODE_RETRY notification (with the
// restart queued), another thread asks for a start too: it waits for that
// worker, finds the queued restart begun, and neither thread holds the
// downloader's lock while it waits for a worker. On a busy machine the other
// start may come only after the queued restart has begun; it then waits for
// that one and runs once more, as a later start does.
TEST_F(CurlDownloaderTest, AStartFromAnotherThreadDuringAQueuedRestartRunsOneWorker) {
  fixtures::PackageServer server(kMiB);
  Notes notes;
  std::mutex mutex;
  std::condition_variable changed;
  bool queued = false;
  std::unique_ptr<CCurlDownloader> downloader;
  downloader = std::make_unique<CCurlDownloader>(
      [&](int code, double value, const std::wstring& text) {
        if (code == DL_CODE_RETRY) {
          downloader->StartDownload();  // queued: this is the worker itself
          {
            std::lock_guard lock(mutex);
            queued = true;
          }
          changed.notify_all();
          std::this_thread::sleep_for(300ms);  // let the other start reach its wait
        }
        notes.Callback()(code, value, text);
      },
      Wide(server.PackageUrl(std::string(32, '0'))), Destination());
  downloader->StartDownload();
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 60s, [&] { return queued; }));
  }
  bool returned = false;
  std::thread other([&] {
    downloader->StartDownload();
    std::lock_guard lock(mutex);
    returned = true;
    changed.notify_all();
  });
  bool ended = notes.WaitForEnds(1);
  {
    std::unique_lock lock(mutex);
    ended = changed.wait_for(lock, 60s, [&] { return returned; }) && ended;
  }
  if (!ended) {
    // Deadlocked: leave the stuck threads behind rather than hang the run.
    other.detach();
    downloader.release();
    FAIL() << "the restart or the second start never ended";
  }
  other.join();
  downloader.reset();
  const std::vector<int> codes = notes.Codes();
  const std::vector<int> restarted = {DL_CODE_START, DL_CODE_MD5_NOTICE, DL_CODE_RETRY,
                                      DL_CODE_START, DL_CODE_MD5_NOTICE, DL_CODE_FAIL};
  ASSERT_GE(codes.size(), restarted.size());
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 6), restarted);
  if (codes.size() == restarted.size()) {
    EXPECT_EQ(Count(server.PackageRequests(), "GET"), 2u);
  } else {
    // The late start's own run: it began and ended, and nothing else came.
    EXPECT_EQ(codes[6], DL_CODE_START);
    EXPECT_EQ(codes.back(), DL_CODE_FAIL);
    EXPECT_LE(codes.size(), 9u);
  }
}

// A worker the system cannot give a thread to still ends the download with
// DL_CODE_FAIL: started by the owner, or handed over from inside DL_CODE_RETRY.
TEST_F(CurlDownloaderTest, AWorkerThatCannotBeCreatedEndsInFailure) {
  for (const bool handOver : {false, true}) {
    fixtures::PackageServer server(kMiB);
    Notes notes;
    CCurlDownloader* self = nullptr;
    CCurlDownloader downloader(
        [&](int code, double value, const std::wstring& text) {
          notes.Callback()(code, value, text);
          if (code == DL_CODE_RETRY) {
            Utils::Thread::RefuseCreationsOnThisThread(true);  // this worker's thread only
            self->StartDownload();
          }
        },
        Wide(server.PackageUrl(std::string(32, '0'))), Destination());
    self = &downloader;
    if (!handOver) Utils::Thread::RefuseCreationsOnThisThread(true);
    downloader.StartDownload();
    Utils::Thread::RefuseCreationsOnThisThread(false);
    ASSERT_TRUE(notes.WaitForEnds(1)) << handOver;
    const std::vector<int> expected =
        handOver ? std::vector<int>{DL_CODE_START, DL_CODE_MD5_NOTICE, DL_CODE_RETRY, DL_CODE_FAIL}
                 : std::vector<int>{DL_CODE_FAIL};
    EXPECT_EQ(notes.Codes(), expected) << handOver;
    EXPECT_EQ(notes.All().back().value, 1.0) << handOver;
    EXPECT_EQ(notes.All().back().text, L"") << handOver;
    EXPECT_EQ(Count(server.PackageRequests(), "GET"), handOver ? 1u : 0u) << handOver;
  }
}
