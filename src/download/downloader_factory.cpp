/*
 * Maps the download type setting to a downloader: type 2 goes to the platform's
 * CreateUrlMonikerDownloader, type 3 to the segmented CMTCurlDownloader, and every other value to
 * the single-connection CCurlDownloader.
 */
#include "download/downloader_factory.h"

#include "download/curl_downloader.h"
#include "download/mt_curl_downloader.h"

namespace {
constexpr int kUrlMoniker = 2;
constexpr int kSegmented = 3;
}  // namespace

std::unique_ptr<CDownloader> CreateDownloader(int downloadType, DownloadCallback callback,
                                              const std::wstring& url, const std::wstring& path) {
  switch (downloadType) {
    case kUrlMoniker:
      return CreateUrlMonikerDownloader(std::move(callback), url, path);
    case kSegmented:
      return std::make_unique<CMTCurlDownloader>(std::move(callback), url, path);
    default:
      return std::make_unique<CCurlDownloader>(std::move(callback), url, path);
  }
}
