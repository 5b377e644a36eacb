// The download type setting picks the downloader.
#include <gtest/gtest.h>

#include "download/curl_downloader.h"
#include "download/downloader_factory.h"
#include "download/mt_curl_downloader.h"
#include "support/test_files.h"

namespace {

TEST(DownloaderFactory, TypeThreeIsSegmentedAndEveryOtherButTwoIsSingleConnection) {
  TempFolder folder;
  const std::wstring url = L"http://127.0.0.1:9/files/x/setup.exe";
  // Type 2 is left out because its result depends on whether a URL-moniker service exists; 4 and
  // -1 show that values outside the known ones still get a single-connection downloader.
  for (const int type : {0, 1, 3, 4, -1}) {
    const auto downloader = CreateDownloader(type, [](int, double, const std::wstring&) {}, url,
                                             folder.File(L"setup.exe"));
    ASSERT_NE(downloader, nullptr) << type;
    // Together with the next check, each type must yield exactly one of the two classes: 3 the
    // segmented downloader, every other listed type the single-connection one.
    EXPECT_EQ(dynamic_cast<CMTCurlDownloader*>(downloader.get()) != nullptr, type == 3) << type;
    EXPECT_EQ(dynamic_cast<CCurlDownloader*>(downloader.get()) != nullptr, type != 3) << type;
  }
}

}  // namespace
