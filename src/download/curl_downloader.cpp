#include "download/curl_downloader.h"

#include <thread>

#include "utils/diag_log.h"
#include "download/file_md5.h"
#include "utils/files.h"

namespace {

constexpr int kRetryBudget = 12;
constexpr int kPartialFile = 18;

}  // namespace

CCurlDownloader::CCurlDownloader(DownloadCallback callback, const std::wstring& url,
                                 const std::wstring& path, Pause pause)
    : callback_(std::move(callback)),
      path_(path),
      url_(url),
      client_(url, path, this, &CCurlDownloader::ForwardProgress),
      pause_(pause ? std::move(pause) : Pause([](std::chrono::milliseconds delay) {
        std::this_thread::sleep_for(delay);
      })) {
  Utils::RemoveFile(client_.Path(true));  // every run starts from an empty part file
}

CCurlDownloader::~CCurlDownloader() {
  // Abort the transfer in flight rather than wait out a whole package.
  client_.Stop();
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  for (;;) {
    std::unique_ptr<Utils::Thread> worker;
    {
      std::lock_guard lock(mutex_);
      worker = std::move(worker_);
      if (!worker) worker = std::move(retired_);
    }
    if (!worker) break;
    worker.reset();  // joins, outside the lock the worker may be waiting for
  }
}

bool CCurlDownloader::Ending() const {
  std::lock_guard lock(mutex_);
  return ending_;
}

bool CCurlDownloader::LaunchWorkerLocked() {
  worker_ = std::make_unique<Utils::Thread>(this, L"ABDEF", &CCurlDownloader::dlThreadFun);
  if (worker_->Id() == Utils::Thread::kNoId) {
    worker_.reset();  // nothing to join: no thread was made
    return false;
  }
  worker_->Resume();
  return true;
}

void CCurlDownloader::StartDownload() {
  std::unique_ptr<Utils::Thread> previous;
  {
    std::lock_guard lock(mutex_);
    if (ending_) return;
    if (activeThread_ == std::this_thread::get_id()) {
      // Never wait for ourselves: the body's end starts the next worker.
      restartQueued_ = true;
      return;
    }
    previous = std::move(worker_);
  }
  previous.reset();  // another thread's worker: joined outside the lock
  bool launched;
  {
    std::lock_guard lock(mutex_);
    // A restart the previous worker had queued has already begun.
    if (ending_ || worker_) return;
    launched = LaunchWorkerLocked();
  }
  if (!launched) callback_(DL_CODE_FAIL, 1.0, L"");
}

bool CCurlDownloader::BeginWorker() {
  std::unique_ptr<Utils::Thread> retired;
  {
    std::lock_guard lock(mutex_);
    retired = std::move(retired_);
  }
  retired.reset();  // the worker before this one, past its body by now
  std::lock_guard lock(mutex_);
  if (ending_) return false;  // started during destruction: say nothing
  activeThread_ = std::this_thread::get_id();
  return true;
}

void CCurlDownloader::HandOver() {
  std::unique_ptr<Utils::Thread> stale;
  bool failed = false;
  {
    std::lock_guard lock(mutex_);
    activeThread_ = {};
    if (!restartQueued_) return;
    restartQueued_ = false;
    if (ending_) return;
    stale = std::move(retired_);
    retired_ = std::move(worker_);  // this thread's own object, joined by the next worker
    failed = !LaunchWorkerLocked();
  }
  stale.reset();
  if (failed) callback_(DL_CODE_FAIL, 1.0, L"");
}

void CCurlDownloader::dlThreadFun(void* downloader) {
  auto* self = static_cast<CCurlDownloader*>(downloader);
  if (!self->BeginWorker()) return;
  self->callback_(DL_CODE_START, 1.0, L"");
  if (self->path_.empty()) {
    self->callback_(DL_CODE_FAIL, 1.0, L"");
    self->HandOver();
    return;
  }
  int budget = kRetryBudget;
  int result;
  while ((result = self->client_.Start()) != 0) {
    budget -= result == kPartialFile ? 1 : 2;
    if (budget <= 0 || self->Ending()) {
      self->callback_(DL_CODE_FAIL, result, L"LibCurl");
      self->HandOver();
      return;
    }
    DIAG_LOG(L"CurlDownLoader Code=%d\r\n", result);
    self->pause_(kRetryPause);
  }
  self->FinishDownload();
  self->HandOver();
}

void CCurlDownloader::FinishDownload() {
  const std::string expected = GetUrlMd5(client_.EffectiveUrl());
  if (expected.size() == 32) {
    const std::string actual = GetFileMd5(path_);
    if (actual.size() == 32 && actual != expected) {
      callback_(DL_CODE_MD5_NOTICE, 0, L"curl文件md5校验失败");
      if (md5Retried_) {
        callback_(DL_CODE_FAIL, 0, L"LibCurl");
      } else {
        md5Retried_ = true;
        callback_(DL_CODE_RETRY, 0, L"LibCurl");
      }
      return;
    }
  } else {
    callback_(DL_CODE_MD5_NOTICE, 0, L"curl获取url-md5失败");
  }
  callback_(DL_CODE_SUCCESS, 0, L"LibCurl");
}

void CCurlDownloader::ForwardProgress(void* downloader, double speed, double, double percentage) {
  if (speed > 0 && percentage <= 100)
    static_cast<CCurlDownloader*>(downloader)->callback_(DL_CODE_PROGRESS, percentage / 100.0, L"");
}
