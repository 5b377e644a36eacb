// The single-connection downloader: one CurlClient on a worker thread
// ("ABDEF"), retried within a budget, then checked against the digest that
// the final address carries.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "download/curl_client.h"
#include "download/downloader.h"
#include "utils/thread.h"

class CCurlDownloader : public CDownloader {
 public:
  using Pause = std::function<void(std::chrono::milliseconds)>;
  static constexpr std::chrono::milliseconds kRetryPause{500};

  // `pause` waits between attempts; tests pass one that only records.
  CCurlDownloader(DownloadCallback callback, const std::wstring& url, const std::wstring& path,
                  Pause pause = nullptr);
  // Stops the transfer in flight and waits for the worker; a worker that
  // would only start now ends without a notification.
  ~CCurlDownloader() override;

  // From the worker itself (inside a notification) the restart is queued and
  // the next worker begins once this one has returned from its body. No
  // thread is ever joined while the downloader's lock is held. A worker that
  // cannot be created is reported as DL_CODE_FAIL (1.0, empty text).
  void StartDownload() override;

  static void dlThreadFun(void* downloader);

 private:
  static void ForwardProgress(void* downloader, double speed, double reserved, double percentage);
  // Joins the worker this one replaced; false when the downloader is going away.
  bool BeginWorker();
  // The digest check after a complete transfer, and the final notification.
  void FinishDownload();
  // Starts the restart queued from inside a notification, if any.
  void HandOver();
  // Under the lock: a new resumed worker in worker_, or false when none could be made.
  bool LaunchWorkerLocked();
  bool Ending() const;

  DownloadCallback callback_;
  std::wstring path_;
  std::wstring url_;
  CurlClient client_;
  std::unique_ptr<Utils::Thread> worker_;
  bool md5Retried_ = false;
  Pause pause_;

  // Guards the hand-over between workers.
  mutable std::mutex mutex_;
  std::unique_ptr<Utils::Thread> retired_;  // the previous worker, joined by the next one
  std::thread::id activeThread_;             // the thread inside the worker body, if any
  bool restartQueued_ = false;
  bool ending_ = false;
};
