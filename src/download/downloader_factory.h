// The one place that turns the download type setting into a downloader:
// 2 the system's URL-moniker service, 3 the segmented downloader, anything
// else the single-connection downloader. Where the system has no URL-moniker
// service (POSIX), type 2 gets the single-connection downloader and a
// diagnostic line that says so.
#pragma once
#include <memory>
#include <string>

#include "download/downloader.h"

std::unique_ptr<CDownloader> CreateDownloader(int downloadType, DownloadCallback callback,
                                              const std::wstring& url, const std::wstring& path);

// Platform side: the downloader of type 2.
std::unique_ptr<CDownloader> CreateUrlMonikerDownloader(DownloadCallback callback, const std::wstring& url,
                                                        const std::wstring& path);
