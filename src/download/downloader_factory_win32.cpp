/*
 * On Windows, type 2 is served by CWinDownloader, which receives the callback, address and
 * destination path.
 */
#include "download/downloader_factory.h"
#include "download/win_downloader_win32.h"

std::unique_ptr<CDownloader> CreateUrlMonikerDownloader(DownloadCallback callback, const std::wstring& url,
                                                        const std::wstring& path) {
  return std::make_unique<CWinDownloader>(std::move(callback), url, path);
}
