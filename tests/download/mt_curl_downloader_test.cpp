// The segmented downloader against the package server: the split and its
// ranges, the part writer, resume after a failed attempt, the digest and its
// one retry, discovery failures, stalls, sizes past 2 GiB, and the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/installer_settings.h"
#include "download/download_part.h"
#include "download/file_md5.h"
#include "download/mt_curl_downloader.h"
#include "download_test_support.h"
#include "fixtures/collect_server.h"
#include "support/test_files.h"

namespace {

using namespace download_test;
using namespace std::chrono_literals;
constexpr int64_t kMiB = 1048576;
constexpr int64_t L = 10485760;  // the split unit

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::vector<std::string> GetRanges(const fixtures::PackageServer& server) {
  std::vector<std::string> ranges;
  for (const auto& request : server.PackageRequests())
    if (request.method == "GET") ranges.push_back(request.range);
  std::sort(ranges.begin(), ranges.end());
  return ranges;
}

std::vector<double> Progress(const std::vector<Note>& notes) {
  std::vector<double> values;
  for (const Note& note : notes)
    if (note.code == DL_CODE_PROGRESS) values.push_back(note.value);
  return values;
}

class MTCurlDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureCurl(); }
  TempFolder folder_;
  std::wstring Destination() const { return folder_.File(L"setup.exe"); }
  bool PartFilesLeft() const {
    return Utils::FileExists(Destination() + L"_0") || Utils::FileExists(Destination() + L"_1");
  }
};

TEST(DownloadPartSplit, OneOrTwoRangesByTheTenMebibyteUnit) {
  const struct {
    int64_t length;
    std::vector<PartRange> parts;
  } cases[] = {
      {256, {{0, 256}}},
      {L - 1, {{0, L - 1}}},
      {L, {{0, L}}},
      {2 * L - 1, {{0, 2 * L - 1}}},
      {2 * L, {{0, L}, {L, L}}},
      {2 * L + 1, {{0, L}, {L, L + 1}}},
      {5 * L + 3, {{0, 5 * L / 2 + 1}, {5 * L / 2 + 1, 5 * L / 2 + 2}}},
      {5 * 512 * kMiB, {{0, 1280 * kMiB}, {1280 * kMiB, 1280 * kMiB}}},  // 2.5 GiB
  };
  for (const auto& c : cases) EXPECT_EQ(SplitIntoParts(c.length), c.parts) << c.length;
}

// Real downloads at the split's edges: the ranges requested, and the joined
// file byte for byte (no digest in the address, so only the notice).
TEST_F(MTCurlDownloaderTest, RequestsTheRangesOfTheSplit) {
  const struct {
    int64_t length;
    std::vector<std::string> ranges;
  } cases[] = {
      {L - 1, {"bytes=0-10485758"}},
      {L, {"bytes=0-10485759"}},
      {2 * L - 1, {"bytes=0-20971518"}},
      {2 * L, {"bytes=0-10485759", "bytes=10485760-20971519"}},
      {2 * L + 1, {"bytes=0-10485759", "bytes=10485760-20971520"}},
  };
  for (const auto& c : cases) {
    fixtures::PackageServer server(static_cast<uint64_t>(c.length));
    Notes notes;
    {
      CMTCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl("nodigest")), Destination());
      downloader.StartDownload();
      ASSERT_TRUE(notes.WaitForEnds(1)) << c.length;
    }
    EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_MD5_NOTICE, DL_CODE_SUCCESS}))
        << c.length;
    EXPECT_EQ(GetRanges(server), c.ranges) << c.length;
    EXPECT_TRUE(HoldsPackage(Destination(), server.Size())) << c.length;
    EXPECT_FALSE(PartFilesLeft()) << c.length;
  }
}

// The part writer on a real part file. The handle is one that has just
// answered a ranged request (206) or a plain one (200): bytes for a position
// after the first are only taken from a ranged answer.
TEST(DownloadPartWriter, WritesUpToThePartsLastByteAndRefusesTheRest) {
  EnsureCurl();
  fixtures::PackageServer server(4096);
  const auto answered = [&](bool ranged) {
    CURL* handle = curl_easy_init();
    const std::string url = server.PackageUrl("x");
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) {
      return size * count;
    });
    if (ranged) curl_easy_setopt(handle, CURLOPT_RANGE, "1-1");
    EXPECT_EQ(curl_easy_perform(handle), CURLE_OK);
    return handle;
  };
  const struct {
    const char* name;
    int64_t position, end;
    bool ranged;
    std::vector<size_t> deliveries, accepted;
  } cases[] = {
      {"last byte alone", 100, 109, true, {9, 1, 1}, {9, 1, 0}},
      {"past the end", 100, 109, true, {7, 5}, {7, 3}},
      {"exactly the range", 100, 109, true, {10}, {10}},
      {"whole answer after the first byte", 100, 109, false, {10}, {0}},
      {"whole answer from the first byte", 0, 9, false, {4, 8}, {4, 6}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    DownloadPartNode node;
    node.path = folder.File(L"part");
    node.file = Utils::OpenFileStream(node.path, L"ab+");
    node.handle = answered(c.ranged);
    node.position = node.requestedFrom = c.position;
    node.end = c.end;
    std::string expected;
    int64_t at = c.position;
    for (size_t i = 0; i < c.deliveries.size(); ++i) {
      std::string bytes(c.deliveries[i], '\0');
      fixtures::PackageBytes(static_cast<uint64_t>(at), bytes.size(), bytes.data());
      EXPECT_EQ(WritePart(bytes.data(), 1, bytes.size(), &node), c.accepted[i]) << c.name << " " << i;
      expected += bytes.substr(0, c.accepted[i]);
      at += static_cast<int64_t>(c.accepted[i]);
    }
    node.Release();
    EXPECT_EQ(node.position, at) << c.name;
    EXPECT_EQ(node.received.load(), static_cast<int64_t>(expected.size())) << c.name;
    EXPECT_EQ(Utils::ReadFileBytes(folder.File(L"part")).value_or("?"), expected) << c.name;
  }
  DownloadPartNode closed;
  char byte = 0;
  EXPECT_EQ(WritePart(&byte, 1, 1, &closed), 0u);  // no part file
  EXPECT_EQ(WritePart(&byte, 1, 1, nullptr), 0u);
}

// A resumed first part's held bytes go into the digest before any new one;
// a downloader that is going stops the reading and keeps no digest.
TEST(DownloadPartDigest, HeldBytesAreReadUnlessStopped) {
  TempFolder folder;
  std::string held(5000, '\0');
  fixtures::PackageBytes(0, held.size(), held.data());
  ASSERT_TRUE(Utils::WriteFileBytes(folder.File(L"part"), held));
  for (const bool stopped : {false, true}) {
    Md5Context digest;
    DownloadPartNode node;
    node.path = folder.File(L"part");
    node.digest = &digest;
    node.heldUndigested = static_cast<int64_t>(held.size());
    const std::atomic<bool> stop{stopped};
    EXPECT_EQ(DigestHeldBytes(node, &stop), !stopped);
    EXPECT_EQ(node.digest == nullptr, stopped);
    EXPECT_EQ(node.heldUndigested, 0);
    if (!stopped) {
      EXPECT_EQ(Md5Text(digest.Final()), GetFileMd5(folder.File(L"part")));
    }
  }
}

// Both parts are cut after 3.5 MiB of their 10 and then get only errors, so
// the first attempt fails with 35 % reported. The restart keeps the part
// files and asks each part for the rest; progress goes on from the sum: the
// new bytes alone come to 65 %, while the last report of the (throttled)
// resumed parts comes within about a second of their end.
TEST_F(MTCurlDownloaderTest, AnAttemptThatFailsAfterProgressIsResumedFromThePartFiles) {
  fixtures::PackageServer server(2 * L);
  const uint64_t cut = 7 * kMiB / 2;
  server.Throttle(2 * kMiB);  // about two seconds per part, so progress is reported
  server.CutGetsAfter(cut, 2);
  server.AnswerGetWith(500, 2);
  Notes notes;
  {
    CMTCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl()), Destination());
    notes.RestartOnRetry(&downloader, [&] {
      EXPECT_EQ(Utils::FileSize(Destination() + L"_0").value_or(-1), static_cast<int64_t>(cut));
      EXPECT_EQ(Utils::FileSize(Destination() + L"_1").value_or(-1), static_cast<int64_t>(cut));
      server.AnswerGetWith(0);
    });
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1, 120s));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_RETRY, DL_CODE_START, DL_CODE_SUCCESS}));
  const auto all = notes.All();
  const auto retry = std::find_if(all.begin(), all.end(), [](const Note& n) { return n.code == DL_CODE_RETRY; });
  EXPECT_EQ(retry->value, 22.0);  // the first part's last status
  const auto before = Progress({all.begin(), retry});
  ASSERT_FALSE(before.empty());
  EXPECT_GE(before.back(), 0.30);
  const auto after = Progress({retry, all.end()});
  ASSERT_FALSE(after.empty());
  EXPECT_GT(after.front(), before.back());
  EXPECT_GT(after.back(), 0.66);
  const auto gets = server.PackageRequests();
  ASSERT_GE(gets.size(), 4u);
  std::vector<std::string> last = {gets[gets.size() - 1].range, gets[gets.size() - 2].range};
  std::vector<std::string> rest = {"bytes=" + std::to_string(cut) + "-" + std::to_string(L - 1),
                                   "bytes=" + std::to_string(L + cut) + "-" + std::to_string(2 * L - 1)};
  std::sort(last.begin(), last.end());
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(last, rest);
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
  EXPECT_FALSE(PartFilesLeft());
}

// The digest is taken as the bytes arrive, so bytes a resumed first part
// already held must be read back from its file: the first attempt fails past
// 1 % as above, then the test changes the first part file before the restart.
// A held byte changed on disk gives the digest notice and, the one retry spent
// on the failed transfer, the final failure; a first part file the test
// completed itself needs no request and still gives the package's digest.
TEST_F(MTCurlDownloaderTest, BytesAResumedFirstPartHeldCountInTheDigest) {
  const std::vector<int> mismatch = {DL_CODE_START, DL_CODE_RETRY, DL_CODE_START, DL_CODE_MD5_NOTICE,
                                     DL_CODE_FAIL};
  const std::vector<int> success = {DL_CODE_START, DL_CODE_RETRY, DL_CODE_START, DL_CODE_SUCCESS};
  const struct {
    const char* name;
    bool completeFirst;  // the test writes the first part's whole range
    int64_t changedByte;  // the held byte changed on disk, or -1
    std::vector<int> codes;
  } cases[] = {
      {"resumed, a held byte changed", false, 1000, mismatch},
      {"complete and intact", true, -1, success},
      {"complete, its last byte changed", true, L - 1, mismatch},
  };
  for (const auto& c : cases) {
    fixtures::PackageServer server(2 * L);
    server.Throttle(2 * kMiB);  // so that progress is reported before the cut
    server.CutGetsAfter(7 * kMiB / 2, 2);
    server.AnswerGetWith(500, 2);
    const std::wstring first = Destination() + L"_0";
    size_t requestsBefore = 0;  // of the first attempt
    Notes notes;
    {
      CMTCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl()), Destination());
      notes.RestartOnRetry(&downloader, [&] {
        std::string bytes = Utils::ReadFileBytes(first).value_or("");
        if (c.completeFirst) {
          bytes.assign(static_cast<size_t>(L), '\0');
          fixtures::PackageBytes(0, bytes.size(), bytes.data());
        }
        if (c.changedByte >= 0 && static_cast<size_t>(c.changedByte) < bytes.size())
          bytes[static_cast<size_t>(c.changedByte)] ^= 0x20;
        EXPECT_TRUE(Utils::WriteFileBytes(first, bytes)) << c.name;
        requestsBefore = server.PackageRequests().size();
        server.Throttle(0);
        server.AnswerGetWith(0);
      });
      downloader.StartDownload();
      ASSERT_TRUE(notes.WaitForEnds(1, 120s)) << c.name;
    }
    EXPECT_EQ(notes.Codes(), c.codes) << c.name;
    const auto all = notes.All();
    if (c.codes == mismatch) {
      EXPECT_EQ(all.back().value, 0.0) << c.name;
      for (const Note& note : all) {
        if (note.code == DL_CODE_MD5_NOTICE) {
          EXPECT_EQ(note.text, L"mtcurl文件md5校验失败") << c.name;
        }
      }
      EXPECT_FALSE(Utils::FileExists(Destination())) << c.name;
    } else {
      EXPECT_TRUE(HoldsPackage(Destination(), server.Size())) << c.name;
    }
    if (c.completeFirst) {
      // Only the second part asked for its rest.
      const auto requests = server.PackageRequests();
      ASSERT_EQ(requests.size(), requestsBefore + 1) << c.name;
      EXPECT_EQ(requests.back().range,
                "bytes=" + std::to_string(L + 7 * kMiB / 2) + "-" + std::to_string(2 * L - 1))
          << c.name;
    }
    EXPECT_FALSE(PartFilesLeft()) << c.name;
  }
}

// Cut after a few bytes and then only errors: nothing reaches 1 %, so the
// restart deletes both part files and asks for the whole ranges again.
TEST_F(MTCurlDownloaderTest, AnAttemptThatFailsBeforeOnePercentStartsOver) {
  fixtures::PackageServer server(2 * L);
  server.CutGetsAfter(64 * 1024, 2);
  server.AnswerGetWith(500, 2);
  Notes notes;
  {
    CMTCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl()), Destination());
    notes.RestartOnRetry(&downloader, [&] {
      EXPECT_FALSE(PartFilesLeft());
      server.AnswerGetWith(0);
    });
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1, 120s));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_RETRY, DL_CODE_START, DL_CODE_SUCCESS}));
  const auto gets = server.PackageRequests();
  ASSERT_GE(gets.size(), 4u);
  std::vector<std::string> last = {gets[gets.size() - 1].range, gets[gets.size() - 2].range};
  std::sort(last.begin(), last.end());
  EXPECT_EQ(last, (std::vector<std::string>{"bytes=0-10485759", "bytes=10485760-20971519"}));
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
}

// Every GET fails: each part makes 7 attempts (budget 12, 2 per failure),
// the attempt asks for its one retry with the first part's status, and the
// restart fails for good with it. Then a downloader that once asked for a
// retry never asks again.
TEST_F(MTCurlDownloaderTest, PartsOutOfRetriesFailTheAttemptWithTheirStatus) {
  fixtures::PackageServer server(2 * L);
  server.AnswerGetWith(404);
  Notes notes;
  DiagCapture diag;
  {
    CMTCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl()), Destination());
    notes.RestartOnRetry(&downloader);
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1, 120s));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_RETRY, DL_CODE_START, DL_CODE_FAIL}));
  for (const Note& note : notes.All()) {
    if (note.code == DL_CODE_RETRY || note.code == DL_CODE_FAIL) {
      EXPECT_EQ(note.value, CURLE_HTTP_RETURNED_ERROR);
      EXPECT_EQ(note.text, L"LibCurl");
    }
  }
  EXPECT_EQ(Count(server.PackageRequests(), "GET"), 2u * 2u * 7u);
  EXPECT_EQ(Count(server.PackageRequests(), "HEAD"), 1u);  // the restart knew address and length
  EXPECT_EQ(CountMessages(diag, L"CMTCurlDownloader::downloadThreadFun", L"CurlDownLoader Code=22\r\n"),
            2u * 2u * 6u);
  EXPECT_EQ(CountMessages(diag, L"CMTCurlDownloader::downloadExe",
                          L"error:22:HTTP response code said error\r\n"),
            2u * 2u * 7u);
  EXPECT_FALSE(PartFilesLeft());
  EXPECT_FALSE(Utils::FileExists(Destination()));
}

TEST_F(MTCurlDownloaderTest, ADigestMismatchRetriesOnceThenFails) {
  fixtures::PackageServer server(3 * kMiB);
  Notes notes;
  DiagCapture diag;
  {
    CMTCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl(std::string(32, '0'))),
                                 Destination());
    notes.RestartOnRetry(&downloader);
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_MD5_NOTICE, DL_CODE_RETRY,
                                             DL_CODE_START, DL_CODE_MD5_NOTICE, DL_CODE_FAIL}));
  for (const Note& note : notes.All()) {
    if (note.code == DL_CODE_MD5_NOTICE) {
      EXPECT_EQ(note.text, L"mtcurl文件md5校验失败");
    }
    if (note.code == DL_CODE_RETRY || note.code == DL_CODE_FAIL) {
      EXPECT_EQ(note.value, 0.0);
      EXPECT_EQ(note.text, L"LibCurl");
    }
  }
  const std::wstring tag = L"CMTCurlDownloader::waitForFinishThreadFun";
  EXPECT_EQ(CountMessages(diag, tag, L"finish recv, md5 chaek failed retry once.\r\n"), 1u);
  EXPECT_EQ(CountMessages(diag, tag, L"finish recv, md5 chaek failed and retry failed.\r\n"), 1u);
  // The restart fetched the whole package again, without a new discovery.
  EXPECT_EQ(GetRanges(server), (std::vector<std::string>(2, "bytes=0-3145727")));
  EXPECT_EQ(Count(server.PackageRequests(), "HEAD"), 1u);
  EXPECT_FALSE(Utils::FileExists(Destination()));
  EXPECT_FALSE(PartFilesLeft());
}

// The one retry is shared: after a transfer failure has used it, a digest
// mismatch on the restart fails for good.
TEST_F(MTCurlDownloaderTest, TransferFailuresAndDigestMismatchesShareTheOneRetry) {
  fixtures::PackageServer server(3 * kMiB);
  server.AnswerGetWith(500);
  Notes notes;
  {
    CMTCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl(std::string(32, '0'))),
                                 Destination());
    notes.RestartOnRetry(&downloader, [&] { server.AnswerGetWith(0); });
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_RETRY, DL_CODE_START, DL_CODE_MD5_NOTICE,
                                             DL_CODE_FAIL}));
  EXPECT_EQ(notes.All().back().value, 0.0);
}

// Discovery that fails ends the download at once with value 0, never with
// a retry request, and fetches nothing.
TEST_F(MTCurlDownloaderTest, AFailedDiscoveryFailsRightAfterTheStart) {
  fixtures::PackageServer server(kMiB);
  const std::string nowhere =
      "http://127.0.0.1:" + std::to_string(fixtures::ClosedLoopbackPort()) + "/files/x/setup.exe";
  enum Fault { kNotFound, kServerError, kNoServer, kTooShort, kCurlNotReady };
  const struct {
    Fault fault;
    size_t heads;
  } cases[] = {{kNotFound, 1}, {kServerError, 1}, {kNoServer, 0}, {kTooShort, 1}, {kCurlNotReady, 0}};
  for (const auto& c : cases) {
    std::unique_ptr<fixtures::PackageServer> shortServer;
    std::string url = server.PackageUrl();
    server.AnswerHeadWith(c.fault == kNotFound ? 404 : c.fault == kServerError ? 500 : 0);
    if (c.fault == kNoServer) url = nowhere;
    if (c.fault == kTooShort) {
      shortServer = std::make_unique<fixtures::PackageServer>(255);
      url = shortServer->PackageUrl();
    }
    InstallerSettings::CurlReady = c.fault != kCurlNotReady;
    const size_t headsBefore = Count(server.PackageRequests(), "HEAD");
    Notes notes;
    {
      // Back to ready however this case ends, so later tests are not refused.
      const std::unique_ptr<bool, void (*)(bool*)> ready(&InstallerSettings::CurlReady,
                                                         [](bool* flag) { *flag = true; });
      CMTCurlDownloader downloader(notes.Callback(), Wide(url), Destination());
      notes.RestartOnRetry(&downloader);
      downloader.StartDownload();
      ASSERT_TRUE(notes.WaitForEnds(1)) << c.fault;
    }
    const auto all = notes.All();
    ASSERT_EQ(all.size(), 2u) << c.fault;
    EXPECT_EQ(all[0].code, DL_CODE_START);
    EXPECT_EQ(all[1].code, DL_CODE_FAIL);
    EXPECT_EQ(all[1].value, 0.0);
    EXPECT_EQ(all[1].text, L"LibCurl");
    const auto& asked = shortServer ? *shortServer : server;
    const size_t heads = Count(asked.PackageRequests(), "HEAD") - (shortServer ? 0 : headsBefore);
    EXPECT_EQ(heads, c.heads) << c.fault;
    EXPECT_EQ(Count(asked.PackageRequests(), "GET"), 0u) << c.fault;
  }
}

// A server that takes its time over the header request (as one fetching the
// package from further away might) is waited for like the single-connection
// client's: the parts' 5 s stall window would end the discovery, and with it
// the whole download, since a failed discovery is never retried.
TEST_F(MTCurlDownloaderTest, ASlowHeaderAnswerIsWaitedFor) {
  fixtures::PackageServer server(kMiB);
  server.StallHeads(8s);
  Notes notes;
  {
    CMTCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl()), Destination());
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_SUCCESS}));
  EXPECT_EQ(Count(server.PackageRequests(), "HEAD"), 1u);
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
}

// A throttled two-part download through a redirect chain: the digest comes
// from the final address, progress at most once a calendar second and
// rising, and every line of the trace under its own function.
TEST_F(MTCurlDownloaderTest, ASuccessfulRunNotifiesAndTracesInOrder) {
  fixtures::PackageServer server(2 * L + 7);
  server.Throttle(5 * kMiB);
  const std::string finalUrl = server.PackageUrl();
  Notes notes;
  DiagCapture diag;
  const auto begun = std::chrono::steady_clock::now();
  {
    CMTCurlDownloader downloader(notes.Callback(), Wide(server.RedirectUrl(2)), Destination());
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun);
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_SUCCESS}));
  EXPECT_EQ(notes.All().front().value, 1.0);
  EXPECT_EQ(notes.All().back().text, L"LibCurl");
  const auto progress = Progress(notes.All());
  EXPECT_GE(progress.size(), 1u);
  EXPECT_LE(progress.size(), static_cast<size_t>(seconds.count()) + 2);
  double last = 0;
  for (double value : progress) {
    EXPECT_GE(value - last, 0.01 - 1e-9);  // a percentage point or more
    EXPECT_LE(value, 1.0);
    last = value;
  }
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
  EXPECT_FALSE(PartFilesLeft());

  auto trace = Messages(diag);
  std::erase_if(trace, [](const DiagMessage& line) { return line.function == L"Utils::Thread::CallBack"; });
  const std::vector<DiagMessage> expected = {
      {L"CMTCurlDownloader::Start_Down", L"start download\r\n"},
      {L"CMTCurlDownloader::getRealDownloadUrl", L"Download File real url " + Wide(finalUrl) + L"\r\n"},
      {L"CMTCurlDownloader::getRealDownloadUrl", L"Download File Length 20971527\r\n"},
      {L"CMTCurlDownloader::downloadExe", L"curl_easy_cleanup\r\n"},
      {L"CMTCurlDownloader::downloadExe", L"curl_easy_cleanup\r\n"},
      {L"CMTCurlDownloader::waitForFinishThreadFun", L"partPath::" + Destination() + L"_1\r\n"},
      {L"CMTCurlDownloader::waitForFinishThreadFun", L"finish recv\r\n"},
  };
  EXPECT_EQ(trace, expected);
}

// A server that stops sending mid-body with the connection open: the part
// gives up after 5 s under 1 byte per second, and its next attempt resumes.
TEST_F(MTCurlDownloaderTest, AStalledPartEndsThroughTheLowSpeedLimitAndResumes) {
  fixtures::PackageServer server(3 * kMiB);
  server.StallGetsAfter(kMiB, 1);
  Notes notes;
  DiagCapture diag;
  {
    CMTCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl()), Destination());
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_SUCCESS}));
  EXPECT_EQ(CountMessages(diag, L"CMTCurlDownloader::downloadThreadFun", L"CurlDownLoader Code=28\r\n"), 1u);
  EXPECT_EQ(GetRanges(server), (std::vector<std::string>{"bytes=0-3145727", "bytes=1048576-3145727"}));
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
}

// 2.5 GiB: after a first attempt that failed past 1 %, the test fills both
// part files (sparse) to 1 MiB short of their ends; the restart resumes at
// offsets past 2^31 and the join puts the tails where they belong.
TEST_F(MTCurlDownloaderTest, SizesPastTwoGibibytesResumeAtTheRightBytes) {
  const int64_t size = 5 * 512 * kMiB;
  const int64_t half = size / 2;
  fixtures::PackageServer server(static_cast<uint64_t>(size));
  server.CutGetsAfter(20 * kMiB, 2);  // 40 MiB of 2.5 GiB: past 1 %
  server.AnswerGetWith(500, 2);
  Notes notes;
  {
    CMTCurlDownloader downloader(notes.Callback(), Wide(server.PackageUrl("nodigest")), Destination());
    notes.RestartOnRetry(&downloader, [&] {
      for (const wchar_t* part : {L"_0", L"_1"})
        std::filesystem::resize_file(std::filesystem::path(Destination() + part), half - kMiB);
      server.AnswerGetWith(0);
    });
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1, 300s));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_RETRY, DL_CODE_START,
                                             DL_CODE_MD5_NOTICE, DL_CODE_SUCCESS}));
  const auto gets = server.PackageRequests();
  std::vector<std::string> last = {gets[gets.size() - 1].range, gets[gets.size() - 2].range};
  std::sort(last.begin(), last.end());
  EXPECT_EQ(last, (std::vector<std::string>{"bytes=1341128704-1342177279", "bytes=2683305984-2684354559"}));
  ASSERT_EQ(Utils::FileSize(Destination()).value_or(-1), size);
  std::ifstream file(std::filesystem::path(Destination()), std::ios::binary);
  for (const int64_t tail : {half - kMiB, size - kMiB}) {
    std::vector<char> read(kMiB), expected(kMiB);
    file.seekg(static_cast<std::streamoff>(tail));
    ASSERT_TRUE(file.read(read.data(), static_cast<std::streamsize>(read.size()))) << tail;
    fixtures::PackageBytes(static_cast<uint64_t>(tail), expected.size(), expected.data());
    EXPECT_EQ(read, expected) << tail;
  }
}

// Going away mid-download, once both parts are receiving, stops them instead
// of waiting for the whole package, sends nothing more and leaves no part
// file behind.
TEST_F(MTCurlDownloaderTest, DestructionStopsTheParts) {
  fixtures::PackageServer server(64 * kMiB);
  server.Throttle(256 * 1024);
  const std::wstring url = Wide(server.PackageUrl());  // the digest is taken here, not timed
  Notes notes;
  std::chrono::steady_clock::time_point begun;
  {
    CMTCurlDownloader downloader(notes.Callback(), url, Destination());
    downloader.StartDownload();
    ASSERT_TRUE(WaitUntil([&] {
      return Utils::FileSize(Destination() + L"_0").value_or(0) > 0 &&
             Utils::FileSize(Destination() + L"_1").value_or(0) > 0;
    }));
    begun = std::chrono::steady_clock::now();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - begun, 60s);  // the package alone takes minutes
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START}));
  EXPECT_FALSE(PartFilesLeft());
  EXPECT_FALSE(Utils::FileExists(Destination()));
}

}  // namespace
