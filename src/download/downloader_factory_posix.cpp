// POSIX has no URL-moniker service: the single-connection downloader stands in.
#include "utils/diag_log.h"
#include "download/curl_downloader.h"
#include "download/downloader_factory.h"

std::unique_ptr<CDownloader> CreateUrlMonikerDownloader(DownloadCallback callback, const std::wstring& url,
                                                        const std::wstring& path) {
  DIAG_LOG(L"no URL moniker service on this system: download type 2 uses CCurlDownloader\r\n");
  return std::make_unique<CCurlDownloader>(std::move(callback), url, path);
}
