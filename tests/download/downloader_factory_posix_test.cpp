// Without a URL-moniker service, download type 2 falls back to the
// single-connection downloader and says so.
#include <gtest/gtest.h>

#include "download/curl_downloader.h"
#include "download/downloader_factory.h"
#include "download_test_support.h"
#include "support/test_files.h"

namespace {

TEST(DownloaderFactoryPosix, TypeTwoFallsBackToTheSingleConnectionDownloader) {
  TempFolder folder;
  DiagCapture diag;
  // The callback ignores every note, since only the kind of downloader returned and the diagnostic
  // line are checked; nothing is fetched.
  const auto downloader = CreateDownloader(2, [](int, double, const std::wstring&) {},
                                           L"http://127.0.0.1:9/files/x/setup.exe", folder.File(L"setup.exe"));
  EXPECT_NE(dynamic_cast<CCurlDownloader*>(downloader.get()), nullptr);
  // Exactly one diagnostic line is expected, logged under the URL-moniker factory's name, so the
  // fallback is reported once and nothing else is traced while the downloader is built.
  EXPECT_EQ(download_test::Messages(diag),
            (std::vector<download_test::DiagMessage>{
                {L"CreateUrlMonikerDownloader",
                 L"no URL moniker service on this system: download type 2 uses CCurlDownloader\r\n"}}));
}

}  // namespace
