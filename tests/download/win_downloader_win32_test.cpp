// The URL-moniker downloader under the real service, against the package
// server: escaping, three attempts, progress only with a known length, an
// error page that is not success, one start only; and its bind callback.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "download/downloader_factory.h"
#include "download/win_downloader_win32.h"
#include "download_test_support.h"
#include "fixtures/collect_server.h"
#include "support/test_files.h"
#include "utils/text_convert.h"

namespace {

using namespace download_test;
using namespace std::chrono_literals;
constexpr uint64_t kMiB = 1048576;

// Converts as UTF-8 rather than widening byte by byte, so the non-ASCII characters in the package
// name reach the downloader intact.
std::wstring Wide(const std::string& utf8) { return Utils::NarrowToWide(utf8, Utils::kUtf8CodePage); }

// Records each delay the downloader asks for instead of sleeping, so the retry test runs without
// waiting and can check how many pauses were taken and how long each was. The lock lets the
// downloader call it from any thread.
struct Pauses {
  std::mutex mutex;
  std::vector<std::chrono::milliseconds> seen;
  // The returned function captures this, so a Pauses must outlive any downloader given its
  // function; in the retry test it is declared before the downloader's scope.
  CWinDownloader::Pause Pause() {
    return [this](std::chrono::milliseconds delay) {
      std::lock_guard lock(mutex);
      seen.push_back(delay);
    };
  }
};

class WinDownloaderTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::wstring Destination() const { return folder_.File(L"setup.exe"); }
};

TEST_F(WinDownloaderTest, RequestsAnEscapedAddressAndReportsProgress) {
  fixtures::PackageServer server(2 * kMiB);
  Notes notes;
  {
    // The name holds a space and a non-ASCII character; the expected request target below shows
    // the space sent as "+" and each UTF-8 byte of the character as a %XX escape.
    CWinDownloader downloader(notes.Callback(), Wide(server.PackageUrl("a b视频")), Destination());
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_SUCCESS}));
  EXPECT_EQ(notes.All().back().text, L"URLDownloadToFile");
  // A success note carries value 0 and names URLDownloadToFile as its source.
  EXPECT_EQ(notes.All().back().value, 0.0);
  size_t progress = 0;
  for (const Note& note : notes.All()) {
    // Progress notes are only checked for lying within 0 to 1 inclusive, not for their order.
    if (note.code != DL_CODE_PROGRESS) continue;
    ++progress;
    EXPECT_GE(note.value, 0.0);
    EXPECT_LE(note.value, 1.0);
  }
  EXPECT_GE(progress, 1u);
  const auto gets = server.PackageRequests();
  ASSERT_EQ(Count(gets, "GET"), 1u);
  EXPECT_EQ(gets.back().target, "/files/a+b%E8%A7%86%E9%A2%91/setup.exe");
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
}

// A "file:///" address is handed over as it is: escaped, its space would
// become "+" and name another file.
TEST_F(WinDownloaderTest, AFileAddressIsNotEscaped) {
  // The folder name contains a space, so any escaping of the address would turn it into "+" and
  // point at a file that does not exist.
  TempFolder source;
  std::filesystem::create_directory(source.Path() / L"with space");
  std::string bytes(4096, '\0');
  fixtures::PackageBytes(0, bytes.size(), bytes.data());
  const std::wstring path = source.File(L"with space\\setup.exe");
  WriteBytes(path, bytes);
  std::wstring url = L"file:///" + path;
  // The path is built with backslashes; the file URL takes forward slashes.
  for (wchar_t& c : url)
    if (c == L'\\') c = L'/';
  Notes notes;
  {
    CWinDownloader downloader(notes.Callback(), url, Destination());
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_SUCCESS}));
  EXPECT_TRUE(HoldsPackage(Destination(), bytes.size()));
}

// Failing every time: an error page (which the service may save and call
// complete) or a refused connection. Three attempts, a pause after each,
// then the last result.
TEST_F(WinDownloaderTest, ThreeAttemptsThenTheLastResult) {
  // Status 0 selects a connection to a loopback port nothing listens on, so that attempt is
  // refused rather than answered.
  const int closedPort = fixtures::ClosedLoopbackPort();
  for (const int status : {404, 500, 0}) {
    fixtures::PackageServer server(kMiB);
    std::string url = server.PackageUrl();
    if (status != 0) {
      // Every GET for the package gets this HTTP status back.
      server.AnswerGetWith(status);
    } else {
      url = "http://127.0.0.1:" + std::to_string(closedPort) + "/files/x/setup.exe";
    }
    Notes notes;
    Pauses pauses;
    {
      CWinDownloader downloader(notes.Callback(), Wide(url), Destination(), pauses.Pause());
      downloader.StartDownload();
      ASSERT_TRUE(notes.WaitForEnds(1)) << status;
    }
    EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_FAIL})) << status;
    // Stores the failing HRESULT as a signed 32-bit number in the test report.
    RecordProperty("result" + std::to_string(status), std::to_string(static_cast<int32_t>(notes.All().back().value)));
    EXPECT_LT(notes.All().back().value, 0.0) << status;  // a failed HRESULT
    EXPECT_EQ(notes.All().back().text, L"URLDownloadToFile");
    // Exactly three pauses of 1000 ms: one after every attempt, the last included.
    EXPECT_EQ(pauses.seen, std::vector<std::chrono::milliseconds>(3, 1000ms)) << status;
    // GETs are counted only when a server answered; a refused connection never reaches one.
    if (status != 0) EXPECT_EQ(Count(server.PackageRequests(), "GET"), 3u) << status;
    // A failed download leaves nothing at the destination, not even a saved error page.
    EXPECT_FALSE(Utils::FileExists(Destination())) << status;
  }
}

TEST_F(WinDownloaderTest, WithoutALengthThereIsNoProgress) {
  fixtures::PackageServer server(kMiB);
  // Without a Content-Length header the service has no total, so only the start and success codes
  // are expected.
  server.OmitLength();
  Notes notes;
  {
    CWinDownloader downloader(notes.Callback(), Wide(server.PackageUrl()), Destination());
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  std::vector<int> codes;
  for (const Note& note : notes.All()) codes.push_back(note.code);
  EXPECT_EQ(codes, (std::vector<int>{DL_CODE_START, DL_CODE_SUCCESS}));
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
}

TEST_F(WinDownloaderTest, StartsOnceOnly) {
  fixtures::PackageServer server(kMiB);
  Notes notes;
  {
    CWinDownloader downloader(notes.Callback(), Wide(server.PackageUrl()), Destination());
    // The second call comes while the first download runs and the third after it ended; neither
    // adds a start note or a request.
    downloader.StartDownload();
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
    downloader.StartDownload();
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_SUCCESS}));
  EXPECT_EQ(Count(server.PackageRequests(), "GET"), 1u);
}

TEST_F(WinDownloaderTest, AnEmptyDestinationFailsAtOnce) {
  Notes notes;
  {
    // An empty destination fails before any attempt. The failure is reported with value 1.0 and
    // empty text, unlike a failed attempt's negative HRESULT and "URLDownloadToFile".
    CWinDownloader downloader(notes.Callback(), L"http://127.0.0.1:9/files/x/setup.exe", L"");
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_FAIL}));
  EXPECT_EQ(notes.All().back().value, 1.0);
  EXPECT_EQ(notes.All().back().text, L"");
}

TEST(WinDownloaderBindCallback, AnswersAsTheServiceExpects) {
  std::vector<Note> notes;
  // The callback is used as a plain stack object. AddRef and Release both return 0, so no
  // reference count governs its lifetime.
  CWinDownloader::CBindCallback callback;
  callback.SetCallback([&](int code, double value, const std::wstring& text) { notes.push_back({code, value, text}); });
  void* object = &callback;
  // QueryInterface refuses every interface, this one included, and clears the out pointer.
  EXPECT_EQ(callback.QueryInterface(IID_IBindStatusCallback, &object), E_NOTIMPL);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(callback.AddRef(), 0u);
  EXPECT_EQ(callback.Release(), 0u);
  EXPECT_EQ(callback.OnStartBinding(0, nullptr), E_NOTIMPL);
  LONG priority = 0;
  EXPECT_EQ(callback.GetPriority(&priority), E_NOTIMPL);
  EXPECT_EQ(callback.OnStopBinding(S_OK, nullptr), E_NOTIMPL);
  // GetBindInfo fills in code page 65001 (UTF-8), leaves the flags untouched and still returns
  // E_NOTIMPL; a null BINDINFO is accepted.
  BINDINFO information{};
  information.cbSize = sizeof information;
  DWORD flags = 0x1234;
  EXPECT_EQ(callback.GetBindInfo(&flags, &information), E_NOTIMPL);
  EXPECT_EQ(information.dwCodePage, 65001u);
  EXPECT_EQ(flags, 0x1234u);
  EXPECT_EQ(callback.GetBindInfo(&flags, nullptr), E_NOTIMPL);

  // A total of 0 cannot give a fraction, so no note is sent.
  EXPECT_EQ(callback.OnProgress(10, 0, BINDSTATUS_DOWNLOADINGDATA, nullptr), S_OK);  // no total: nothing
  // Both counts are above INT_MAX. Read as unsigned 32-bit they give 3000000000 / 4000000000 =
  // 0.75.
  EXPECT_EQ(callback.OnProgress(3000000000u, 4000000000u, BINDSTATUS_DOWNLOADINGDATA, nullptr), S_OK);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].code, DL_CODE_PROGRESS);
  EXPECT_EQ(notes[0].value, 0.75);  // unsigned 32-bit counts
  EXPECT_EQ(notes[0].text, L"");
  // After Cancel, OnProgress answers E_ABORT, which asks the service to stop, and sends no note.
  callback.Cancel();
  EXPECT_EQ(callback.OnProgress(1, 2, BINDSTATUS_DOWNLOADINGDATA, nullptr), E_ABORT);
  EXPECT_EQ(notes.size(), 1u);
}

TEST(DownloaderFactoryWin32, TypeTwoIsTheUrlMonikerDownloader) {
  TempFolder folder;
  // The factory's type number 2 yields a CWinDownloader; the address is never contacted.
  const auto downloader = CreateDownloader(2, [](int, double, const std::wstring&) {},
                                           L"http://127.0.0.1:9/files/x/setup.exe", folder.File(L"setup.exe"));
  EXPECT_NE(dynamic_cast<CWinDownloader*>(downloader.get()), nullptr);
}

}  // namespace
