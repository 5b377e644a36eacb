// The HTTP client against the in-process package server: discovery, the size
// limit, redirects, resume from the part file, faults, and 64-bit sizes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include "download/curl_client.h"
#include "download/file_md5.h"
#include "download_test_support.h"
#include "fixtures/collect_server.h"
#include "support/test_files.h"

namespace {

using namespace download_test;
constexpr uint64_t kMiB = 1048576;

class CurlClientTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureCurl(); }
  TempFolder folder_;
  std::wstring Destination() const { return folder_.File(L"setup.exe"); }
};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A progress sink that keeps the percentages in the vector it is given.
void RecordProgress(void* percentages, double, double reserved, double percentage) {
  EXPECT_EQ(reserved, 0.0);
  static_cast<std::vector<double>*>(percentages)->push_back(percentage);
}

TEST_F(CurlClientTest, RefusesPackagesUnderOneMebibyteAfterBothDiscoveryTries) {
  const struct {
    uint64_t size;
    int result;
  } cases[] = {{kMiB - 1, CurlClient::kSizeUnknown}, {kMiB, 0}};
  for (const auto& c : cases) {
    fixtures::PackageServer server(c.size);
    DiagCapture diag;
    CurlClient client(Wide(server.PackageUrl()), Destination(), nullptr, nullptr);
    EXPECT_EQ(client.Start(), c.result) << c.size;
    const auto requests = server.PackageRequests();
    if (c.result == 0) {
      EXPECT_TRUE(HoldsPackage(Destination(), c.size));
      EXPECT_FALSE(Utils::FileExists(client.Path(true)));
      EXPECT_EQ(Count(requests, "HEAD"), 1u);
      EXPECT_EQ(CountMessages(diag, L"CurlClient::Start", L"error:0:No error\r\n"), 1u);
    } else {
      // Head, then the address and length queries of the second try; no body.
      EXPECT_EQ(Count(requests, "HEAD"), 3u);
      EXPECT_EQ(Count(requests, "GET"), 0u);
      EXPECT_FALSE(Utils::FileExists(client.Path(true)));
      EXPECT_EQ(CountMessages(diag, L"CurlClient::Start", L"error:-998:Unknown error\r\n"), 1u);
    }
    EXPECT_EQ(CountMessages(diag, L"CurlClient::Start", L"start download\r\n"), 1u);
    EXPECT_EQ(CountMessages(diag, L"CurlClient::Start", L"end download\r\n"), 1u);
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(Destination()), ignored);
  }
}

TEST_F(CurlClientTest, DownloadsFromTheEndOfARedirectChainAndReplacesAnOldFile) {
  fixtures::PackageServer server(kMiB + 12345);
  WriteBytes(Destination(), "an older package");
  CurlClient client(Wide(server.RedirectUrl(3)), Destination(), nullptr, nullptr);
  ASSERT_EQ(client.Start(), 0);
  EXPECT_EQ(client.EffectiveUrl(), server.PackageUrl());
  EXPECT_EQ(GetUrlMd5(client.EffectiveUrl()), server.Md5());
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
  const auto gets = server.PackageRequests();
  ASSERT_EQ(Count(gets, "GET"), 1u);
  for (const auto& request : gets) {
    // Identity encoding: the body lands in the file as it is sent.
    EXPECT_EQ(request.acceptEncoding, "") << request.method;
    EXPECT_EQ(request.range, "") << request.method;
  }
}

TEST_F(CurlClientTest, ResumesACutTransferFromThePartFileWithoutNewDiscovery) {
  fixtures::PackageServer server(3 * kMiB);
  server.CutGetsAfter(server.Size() / 2, 1);
  std::vector<double> percentages;
  CurlClient client(Wide(server.PackageUrl()), Destination(), &percentages, &RecordProgress);
  EXPECT_EQ(client.Start(), CURLE_PARTIAL_FILE);
  EXPECT_EQ(Utils::FileSize(client.Path(true)).value_or(-1), static_cast<int64_t>(server.Size() / 2));
  const size_t before = server.PackageRequests().size();

  // Slow enough for progress; it continues from the half already held.
  percentages.clear();
  server.Throttle(kMiB);
  ASSERT_EQ(client.Start(), 0);
  ASSERT_FALSE(percentages.empty());
  // Exactly 50 when the first evaluation comes before any new byte.
  EXPECT_GE(percentages.front(), 50.0);
  const auto requests = server.PackageRequests();
  ASSERT_EQ(requests.size(), before + 1);  // one GET, no header request
  EXPECT_EQ(requests.back().method, "GET");
  EXPECT_EQ(requests.back().range, "bytes=" + std::to_string(server.Size() / 2) + "-");
  EXPECT_EQ(requests.back().status, 206);
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
  EXPECT_FALSE(Utils::FileExists(client.Path(true)));
}

// A part file that already holds the package is the download; one longer
// than the package is no prefix of it and is fetched afresh (a resume past
// the end could only draw 416 on every attempt).
TEST_F(CurlClientTest, APartFileOfTheWholePackageOrMoreIsNotResumed) {
  const struct {
    uint64_t extra;
    size_t gets;
  } cases[] = {{0, 0}, {1, 1}, {kMiB, 1}};
  for (const auto& c : cases) {
    fixtures::PackageServer server(kMiB + 5);
    CurlClient client(Wide(server.PackageUrl()), Destination(), nullptr, nullptr);
    std::string bytes(server.Size(), '\0');
    fixtures::PackageBytes(0, bytes.size(), bytes.data());
    WriteBytes(client.Path(true), bytes + std::string(c.extra, 'x'));
    ASSERT_EQ(client.Start(), 0) << c.extra;
    const auto requests = server.PackageRequests();
    EXPECT_EQ(Count(requests, "GET"), c.gets) << c.extra;
    for (const auto& request : requests) EXPECT_EQ(request.range, "") << c.extra;
    EXPECT_TRUE(HoldsPackage(Destination(), server.Size())) << c.extra;
  }
}

// The trace of whole attempts, each line with its own end: a good one, and
// one against a port where nothing listens (both discovery tries fail, the
// length queries find no status, the size stays unknown).
TEST_F(CurlClientTest, TracesEveryStepOfAnAttempt) {
  fixtures::PackageServer server(kMiB);
  const std::string nowhere =
      "http://127.0.0.1:" + std::to_string(fixtures::ClosedLoopbackPort()) + "/files/x/setup.exe";
  const std::wstring fine = L"error:0:No error\r\n";
  const std::wstring refused = L"error:7:Couldn't connect to server";
  const struct {
    std::string url;
    int result;
    std::vector<DiagMessage> trace;
  } cases[] = {
      {server.PackageUrl(),
       0,
       {{L"CurlClient::Start", L"start download\r\n"},
        {L"CurlClient::Head", fine},
        {L"CurlClient::GetDownloadFileLength", fine},
        {L"CurlClient::Start", fine},
        {L"CurlClient::Start", L"end download\r\n"}}},
      {nowhere,
       CurlClient::kSizeUnknown,
       {{L"CurlClient::Start", L"start download\r\n"},
        {L"CurlClient::Head", refused},
        {L"CurlClient::Head", refused + L"\r\n"},
        {L"CurlClient::GetDownloadFileLength", fine},
        {L"CurlClient::GetRealUrl_Str", refused},
        {L"CurlClient::GetDownloadFileLength_Str", fine},
        {L"CurlClient::Start", L"error:-998:Unknown error\r\n"},
        {L"CurlClient::Start", L"end download\r\n"}}},
  };
  for (const auto& c : cases) {
    DiagCapture diag;
    CurlClient client(Wide(c.url), Destination(), nullptr, nullptr);
    EXPECT_EQ(client.Start(), c.result) << c.url;
    auto trace = Messages(diag);
    std::erase_if(trace, [](const DiagMessage& line) {
      return line.function == L"CurlClient::ProgressCallback";
    });
    EXPECT_EQ(trace, c.trace) << c.url;
  }
}

// The body is held back for a while, then trickles: progress comes in
// distinct calendar seconds, never at 0 %, always rising, with its trace line.
TEST_F(CurlClientTest, ProgressComesAtMostOncePerCalendarSecondAndNeverAtZero) {
  fixtures::PackageServer server(2 * kMiB);
  server.StallGets(std::chrono::milliseconds(1500));
  server.Throttle(3 * kMiB / 2);
  std::vector<double> percentages;
  DiagCapture diag;
  CurlClient client(Wide(server.PackageUrl()), Destination(), &percentages, &RecordProgress);
  const auto begun = std::chrono::steady_clock::now();
  ASSERT_EQ(client.Start(), 0);
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun);

  ASSERT_FALSE(percentages.empty());
  EXPECT_LE(percentages.size(), static_cast<size_t>(seconds.count()) + 2);
  double last = 0;
  for (double percentage : percentages) {
    // Never backwards; a second without new bytes on a busy machine repeats one.
    EXPECT_GE(percentage, last);
    EXPECT_GT(percentage, 0.0);
    EXPECT_LE(percentage, 100.0);
    last = percentage;
  }
  const std::wregex line(LR"( [0-2]M 2M   progress:\d+\.\d{6}%  speed:\d+\.\d{6} \n)");
  size_t lines = 0;
  for (const DiagMessage& message : Messages(diag)) {
    if (message.function != L"CurlClient::ProgressCallback") continue;
    ++lines;
    EXPECT_TRUE(std::regex_match(message.message, line)) << ::testing::PrintToString(message.message);
  }
  EXPECT_EQ(lines, percentages.size());
}

// A destination that cannot be replaced (here a folder) fails the attempt
// rather than report a package that is not in place. The part file keeps
// the whole package, so the next attempt fetches nothing and only renames.
TEST_F(CurlClientTest, ADestinationThatCannotBeReplacedFailsTheAttempt) {
  fixtures::PackageServer server(kMiB);
  std::filesystem::create_directory(std::filesystem::path(Destination()));
  CurlClient client(Wide(server.PackageUrl()), Destination(), nullptr, nullptr);
  EXPECT_EQ(client.Start(), CURLE_WRITE_ERROR);
  EXPECT_TRUE(HoldsPackage(client.Path(true), server.Size()));

  std::filesystem::remove(std::filesystem::path(Destination()));
  ASSERT_EQ(client.Start(), 0);
  EXPECT_EQ(Count(server.PackageRequests(), "GET"), 1u);
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
  EXPECT_FALSE(Utils::FileExists(client.Path(true)));
}

// Redirects are followed up to a limit, so a loop cannot hold the download
// (or the installer's close) for ever.
TEST_F(CurlClientTest, RedirectsAreFollowedUpToALimit) {
  const struct {
    long hops;
    int result;
  } cases[] = {{CurlClient::kMaxRedirects, 0}, {CurlClient::kMaxRedirects + 1, CurlClient::kSizeUnknown}};
  for (const auto& c : cases) {
    fixtures::PackageServer server(kMiB);
    CurlClient client(Wide(server.RedirectUrl(static_cast<int>(c.hops))), Destination(), nullptr, nullptr);
    EXPECT_EQ(client.Start(), c.result) << c.hops;
    EXPECT_EQ(Count(server.PackageRequests(), "GET"), c.result == 0 ? 1u : 0u) << c.hops;
    EXPECT_LE(server.Requests().size(), 3 * static_cast<size_t>(c.hops + 1)) << c.hops;
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(Destination()), ignored);
  }
}

TEST_F(CurlClientTest, ErrorStatusesEndTheAttempt) {
  const struct {
    int headStatus, getStatus, result;
  } cases[] = {
      {404, 0, CurlClient::kSizeUnknown},  // no size: nothing is fetched
      {500, 0, CurlClient::kSizeUnknown},
      {0, 404, CURLE_HTTP_RETURNED_ERROR},
      {0, 500, CURLE_HTTP_RETURNED_ERROR},
  };
  for (const auto& c : cases) {
    fixtures::PackageServer server(2 * kMiB);
    server.AnswerHeadWith(c.headStatus);
    server.AnswerGetWith(c.getStatus);
    CurlClient client(Wide(server.PackageUrl()), Destination(), nullptr, nullptr);
    EXPECT_EQ(client.Start(), c.result) << c.headStatus << " " << c.getStatus;
    EXPECT_FALSE(Utils::FileExists(Destination()));
  }
}

TEST_F(CurlClientTest, AnUnopenablePartFileIsReportedWithItsReason) {
  fixtures::PackageServer server(kMiB);
  CurlClient client(Wide(server.PackageUrl()), folder_.File(L"missing-folder/setup.exe"), nullptr,
                    nullptr);
  EXPECT_EQ(client.Start(), CurlClient::kPartFileUnavailable);
  EXPECT_FALSE(client.LastError().empty());
}

// A server that stops sending mid-body and keeps the connection open: the
// attempt ends with libcurl's time-out once the transfer has stayed under 1
// byte per second for the window (shortened here), well before the server
// would give up and close (which would end it with code 18 instead).
TEST_F(CurlClientTest, ATransferThatStallsMidBodyEndsWithATimeOut) {
  fixtures::PackageServer server(2 * kMiB);
  server.StallGetsAfter(kMiB / 2, 1);
  CurlClient client(Wide(server.PackageUrl()), Destination(), nullptr, nullptr);
  client.SetLowSpeedTime(2);
  EXPECT_EQ(client.Start(), CURLE_OPERATION_TIMEDOUT);
  EXPECT_EQ(Utils::FileSize(client.Path(true)).value_or(-1), static_cast<int64_t>(kMiB / 2));
  ASSERT_EQ(client.Start(), 0);  // resumed from the half megabyte held
  EXPECT_EQ(server.PackageRequests().back().range, "bytes=" + std::to_string(kMiB / 2) + "-");
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
}

// A package past 4 GiB resumes at the right byte and its length survives;
// the part file is sparse, so nothing near that size is written.
TEST_F(CurlClientTest, SizesBeyondThirtyTwoBitsResumeAtTheRightByte) {
  const uint64_t size = 5 * 1024 * kMiB + 77;
  const uint64_t have = size - kMiB;
  fixtures::PackageServer server(size);
  CurlClient client(Wide(server.PackageUrl("big")), Destination(), nullptr, nullptr);
  WriteBytes(client.Path(true), "");
  std::filesystem::resize_file(std::filesystem::path(client.Path(true)), have);
  ASSERT_EQ(client.Start(), 0);
  EXPECT_EQ(client.FileLength(), static_cast<double>(size));
  EXPECT_EQ(server.PackageRequests().back().range, "bytes=" + std::to_string(have) + "-");
  ASSERT_EQ(Utils::FileSize(Destination()).value_or(-1), static_cast<int64_t>(size));
  std::vector<char> tail(kMiB), expected(kMiB);
  std::ifstream file(std::filesystem::path(Destination()), std::ios::binary);
  file.seekg(static_cast<std::streamoff>(have));
  ASSERT_TRUE(file.read(tail.data(), static_cast<std::streamsize>(tail.size())));
  fixtures::PackageBytes(have, expected.size(), expected.data());
  EXPECT_EQ(tail, expected);
}

}  // namespace
