// The downloader of download type 2 on Windows: the system's URL-moniker
// service (URLDownloadToFileW, with the system's proxy and security
// settings) does the whole transfer on a worker thread ("ABDEF"), up to
// three attempts 1000 ms apart. No resume, no split, no digest; a file that
// the service calls complete but that is empty or no Windows executable
// (no "MZ" at its start: an error page saved as the package) is a failed
// attempt. It can be started once.
#pragma once
#include <windows.h>
#include <urlmon.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "download/downloader.h"
#include "utils/thread.h"

class CWinDownloader : public CDownloader {
 public:
  using Pause = std::function<void(std::chrono::milliseconds)>;
  static constexpr int kAttempts = 3;
  static constexpr std::chrono::milliseconds kRetryPause{1000};

  // The service's progress reports. Its lifetime is the downloader's, so it
  // counts no references and offers no other interface.
  class CBindCallback : public IBindStatusCallback {
   public:
    ~CBindCallback();
    void SetCallback(const DownloadCallback& callback) { callback_ = callback; }
    // The transfer in flight ends at its next progress report.
    void Cancel() { cancel_ = true; }
    bool Cancelled() const { return cancel_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD reserved, IBinding* binding) override;
    HRESULT STDMETHODCALLTYPE GetPriority(LONG* priority) override;
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG maximum, ULONG status,
                                         LPCWSTR text) override;
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR error) override;
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* information) override;
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format,
                                              STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID riid, IUnknown* object) override;

   private:
    DownloadCallback callback_;
    std::atomic<bool> cancel_{false};
    IBinding* binding_ = nullptr;
  };

  // `pause` waits between attempts; tests pass one that only records.
  CWinDownloader(DownloadCallback callback, const std::wstring& url, const std::wstring& path,
                 Pause pause = nullptr);
  // Cancels the transfer in flight and waits for the worker.
  ~CWinDownloader() override;

  // The first call starts the worker; later calls do nothing.
  void StartDownload() override;

 private:
  static void WorkerBody(void* downloader);

  CBindCallback bindCallback_;
  DownloadCallback callback_;
  std::wstring path_;
  std::wstring url_;
  Pause pause_;
  std::atomic<bool> started_{false};
  Utils::Thread worker_;
};
