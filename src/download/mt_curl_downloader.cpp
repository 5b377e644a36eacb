#include "download/mt_curl_downloader.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <future>
#include <system_error>
#include <thread>

#include "utils/diag_log.h"
#include "app/installer_settings.h"
#include "download/curl_client.h"
#include "download/curl_helpers.h"
#include "download/file_md5.h"
#include "download/tls_trust.h"
#include "utils/files.h"
#include "utils/text_convert.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kRetryPause = 400ms;
constexpr auto kPartStartGap = 100ms;
constexpr auto kFinishPoll = 200ms;
constexpr size_t kJoinBlock = 1024;
// The streams' own buffers: the join still copies through its 1024 bytes, but
// reaches the disk in far fewer, larger reads and writes.
constexpr size_t kJoinStreamBuffer = 256 * 1024;
constexpr long kConnectTimeoutSeconds = 60;
constexpr long kReceiveBuffer = 512 * 1024;
constexpr int kPartialFile = 18;


}  // namespace

CMTCurlDownloader::CMTCurlDownloader(DownloadCallback callback, const std::wstring& url,
                                     const std::wstring& path)
    : callback_(std::move(callback)), path_(path), url_(url) {
  // Nothing is resumed from an earlier run of the program.
  Utils::RemoveFile(path_);
  RemovePartFiles();
}

CMTCurlDownloader::~CMTCurlDownloader() {
  ending_ = true;  // transfers abort at their next progress call, nothing retries or notifies
  std::unique_ptr<Utils::Thread> worker;
  {
    std::lock_guard lock(mutex_);
    worker = std::move(worker_);
  }
  worker.reset();  // joins
  {
    std::unique_lock lock(mutex_);
    threadsChanged_.wait(lock, [this] { return threads_ == 0; });
  }
  ReleaseParts();
  RemovePartFiles();  // a download given up leaves nothing behind
}

std::wstring CMTCurlDownloader::PartPath(int index) const { return path_ + L"_" + std::to_wstring(index); }

void CMTCurlDownloader::RemovePartFiles() {
  for (int i = 0; i < kMaxParts; ++i) Utils::RemoveFile(PartPath(i));  // every name there can be
}

void CMTCurlDownloader::ReleaseParts() {
  for (auto& part : parts_) part->Release();
  parts_.clear();
}

template <typename Body>
bool CMTCurlDownloader::Launch(Body body) {
  {
    std::lock_guard lock(mutex_);
    ++threads_;
  }
  try {
    std::thread([this, body] {
      body();
      ThreadEnded();
    }).detach();
    return true;
  } catch (const std::system_error&) {
    ThreadEnded();
    return false;
  }
}

void CMTCurlDownloader::ThreadEnded() {
  // The thread's last touch of the downloader: the destructor may run as
  // soon as the lock is released.
  std::lock_guard lock(mutex_);
  if (--threads_ == 0) threadsChanged_.notify_all();
}

void CMTCurlDownloader::StartDownload() {
  std::unique_ptr<Utils::Thread> previous;
  {
    std::lock_guard lock(mutex_);
    if (Ending()) return;
    previous = std::move(worker_);
  }
  previous.reset();  // has returned by now: its body only launches threads
  bool launched;
  {
    std::lock_guard lock(mutex_);
    if (Ending() || worker_) return;
    worker_ = std::make_unique<Utils::Thread>(this, L"ABDEF", &CMTCurlDownloader::Start_Down);
    launched = worker_->Id() != Utils::Thread::kNoId;
    if (launched) {
      worker_->Resume();
    } else {
      worker_.reset();
    }
  }
  if (!launched) callback_(DL_CODE_FAIL, 1.0, L"");
}

void CMTCurlDownloader::Start_Down(void* downloader) {
  auto* self = static_cast<CMTCurlDownloader*>(downloader);
  if (self->Ending()) return;  // started during destruction: say nothing
  self->callback_(DL_CODE_START, 1.0, L"");
  DIAG_LOG(L"start download\r\n");
  if (self->path_.empty()) {
    self->callback_(DL_CODE_FAIL, 1.0, L"");
    return;
  }
  const bool localFile = self->url_.rfind(L"file:///", 0) == 0;
  const std::string url =
      Utils::WideToNarrow(self->url_, localFile ? Utils::kAnsiCodePage : Utils::kUtf8CodePage);

  Utils::RemoveFile(self->path_);
  bool resume;
  {
    std::lock_guard lock(self->mutex_);
    resume = self->lastPercentage_ != 0;
  }
  if (!resume) self->RemovePartFiles();

  const bool known = !self->effectiveUrl_.empty() && self->length_ >= kMinimumLength;
  if (!known && !self->getRealDownloadUrl(url)) {
    if (!self->Ending()) self->callback_(DL_CODE_FAIL, 0, L"LibCurl");
    return;
  }

  self->PrepareParts();
  for (auto& node : self->parts_) {
    if (self->Ending()) break;
    if (node->status != DownloadPartNode::kWaiting) continue;
    DownloadPartNode* part = node.get();
    ++self->running_;
    // A part without a thread keeps its waiting status and fails the attempt.
    if (!self->Launch([self, part] { downloadThreadFun(self, part); })) --self->running_;
    std::this_thread::sleep_for(kPartStartGap);
  }
  // Without a thread of its own, the finishing runs here.
  if (!self->Launch([self] { waitForFinishThreadFun(self); })) waitForFinishThreadFun(self);
}

void CMTCurlDownloader::PrepareParts() {
  const std::vector<PartRange> ranges = SplitIntoParts(length_);
  for (size_t i = 0; i < ranges.size(); ++i) {
    auto node = std::make_unique<DownloadPartNode>();
    node->path = PartPath(static_cast<int>(i));
    int64_t found = Utils::FileExists(node->path) ? Utils::FileSize(node->path).value_or(-1) : 0;
    bool stale = false;
    if (found < 0 || found > ranges[i].size) {
      // Of unknown size, or longer than its range: not a known prefix of it,
      // so it starts afresh (appending to it would shift every byte).
      Utils::RemoveFile(node->path);
      stale = Utils::FileExists(node->path);
      found = 0;
    }
    node->received = found;
    if (i == 0 && expectedMd5_.size() == 32) {
      // The package's bytes begin here; bytes already held are read in first.
      digest_.Init();
      node->digest = &digest_;
      node->heldUndigested = found;
    }
    node->position = ranges[i].offset + found;
    node->end = ranges[i].offset + ranges[i].size - 1;
    node->handle = curl_easy_init();
    node->address = effectiveUrl_;
    if (node->position > node->end) {
      node->status = DownloadPartNode::kComplete;
    } else {
      // A stale file that would not go would put its bytes before the range's.
      node->file = stale ? nullptr : Utils::OpenFileStream(node->path, L"ab+");
      node->status = node->file ? DownloadPartNode::kWaiting : DownloadPartNode::kFileUnavailable;
    }
    parts_.push_back(std::move(node));
  }
}

int CMTCurlDownloader::StopCallback(void* downloader, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<CMTCurlDownloader*>(downloader)->Ending() ? 1 : 0;
}

bool CMTCurlDownloader::getRealDownloadUrl(const std::string& url) {
  effectiveUrl_.clear();
  expectedMd5_.clear();
  length_ = 0;
  if (!InstallerSettings::CurlReady) return false;
  CURL* handle = curl_easy_init();
  if (!handle) return false;
  curl_slist* headers = curl_slist_append(nullptr, "Connection: keep-alive");
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  CURLcode code = curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_MAXREDIRS, CurlClient::kMaxRedirects);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  if (code == CURLE_OK) code = ApplyTrustedAuthority(handle);  // verification stays on
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &DiscardCurlBody);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  // A server that sits on the question neither holds the download nor its
  // owner's end. A failed discovery is never retried, so it gets the
  // single-connection client's window, not the parts' short one.
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kDiscoveryLowSpeedSeconds);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CMTCurlDownloader::StopCallback);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
  if (code == CURLE_OK) code = curl_easy_perform(handle);
  if (code == CURLE_OK) {
    const char* effective = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective &&
        *effective) {
      effectiveUrl_ = effective;
      DIAG_LOG(L"Download File real url %ls\r\n", Utils::NarrowToWide(effectiveUrl_, Utils::kUtf8CodePage).c_str());
      expectedMd5_ = GetUrlMd5(effectiveUrl_);
    }
    curl_off_t length = -1;
    long status = 0;
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status >= 200 &&
        status <= 399) {
      length_ = length;  // 64 bits: packages of 2 GiB and more
      DIAG_LOG(L"Download File Length %lld\r\n", static_cast<long long>(length_));
    }
  }
  curl_easy_cleanup(handle);
  curl_slist_free_all(headers);
  return !effectiveUrl_.empty() && length_ > kMinimumLength - 1;
}

void CMTCurlDownloader::downloadThreadFun(CMTCurlDownloader* self, DownloadPartNode* part) {
  // A resumed first part's bytes go into the digest before the new ones;
  // here they are read while the other part is already receiving.
  if (!self->Ending()) DigestHeldBytes(*part, &self->ending_);
  int result = self->downloadExe(part);
  int budget = kRetryBudget;
  while (result != 0 && budget > 0 && !self->Ending()) {
    budget -= result == kPartialFile ? 1 : 2;
    DIAG_LOG(L"CurlDownLoader Code=%d\r\n", result);
    std::this_thread::sleep_for(kRetryPause);
    result = self->downloadExe(part);
  }
  if (part->file) std::fclose(part->file);
  part->file = nullptr;
  std::lock_guard lock(self->mutex_);
  if (--self->running_ == 0) self->threadsChanged_.notify_all();
}

int CMTCurlDownloader::downloadExe(DownloadPartNode* part) {
  // A part that already holds its range needs no request (one that got its
  // last byte and then an error, say): any body would only be refused.
  if (part->position > part->end) {
    if (part->file) std::fclose(part->file);
    part->file = nullptr;
    return part->status = DownloadPartNode::kComplete;
  }
  char range[64];
  std::snprintf(range, sizeof range, "%lld-%lld", static_cast<long long>(part->position),
                static_cast<long long>(part->end));
  part->requestedFrom = part->position;
  CURL* handle = part->handle;
  int code = 0;
  const auto keep = [&code](CURLcode result) { if (code == 0) code = result; };
  keep(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
  keep(curl_easy_setopt(handle, CURLOPT_URL, part->address.c_str()));
  keep(curl_easy_setopt(handle, CURLOPT_TIMEOUT, 0L));
  keep(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L));
  keep(curl_easy_setopt(handle, CURLOPT_MAXREDIRS, CurlClient::kMaxRedirects));
  keep(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WritePart));
  keep(curl_easy_setopt(handle, CURLOPT_WRITEDATA, part));
  keep(curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L));
  keep(curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CMTCurlDownloader::AggregateProgress));
  keep(curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this));
  keep(curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L));
  keep(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds));
  keep(ApplyTrustedAuthority(handle));  // verification stays on
  keep(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L));
  keep(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds));
  keep(curl_easy_setopt(handle, CURLOPT_RANGE, range));
  if (code != 0) return code;
  // Fewer, larger writes; only a hint, so not checked.
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBuffer);

  code = curl_easy_perform(handle);
  if (code != 0) {
    DIAG_LOG(L"error:%d:%ls\r\n", code, CurlText(code).c_str());
  } else {
    DIAG_LOG(L"curl_easy_cleanup\r\n");
  }
  curl_easy_reset(handle);
  // A body that ended early but "well" (a short answer) is not the range.
  if (code == 0 && part->position <= part->end) code = kPartialFile;
  if (code == 0) {
    const bool closed = std::fclose(part->file) == 0;
    part->file = nullptr;
    if (!closed) code = CURLE_WRITE_ERROR;  // the last bytes never landed
  }
  part->status = code;
  return code;
}

int CMTCurlDownloader::AggregateProgress(void* downloader, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* self = static_cast<CMTCurlDownloader*>(downloader);
  if (self->Ending()) return 1;  // only destruction stops a part
  std::lock_guard lock(self->mutex_);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  if (now <= self->lastProgressSecond_) return 0;
  self->lastProgressSecond_ = now;
  if (self->length_ < kMinimumLength) return 0;
  double percentage = 0;
  for (const auto& part : self->parts_) {
    const int64_t received = part->received.load();
    if (received > 0) percentage += static_cast<double>(received) * 100.0 / static_cast<double>(self->length_);
  }
  if (percentage > 100) return 0;
  if (percentage - self->lastPercentage_ >= 1) {
    self->lastPercentage_ = percentage;
    self->callback_(DL_CODE_PROGRESS, percentage / 100.0, L"");
  }
  return 0;
}

bool CMTCurlDownloader::DigestLaterParts(Md5Context& digest) const {
  unsigned char block[kJoinBlock];
  for (size_t i = 1; i < parts_.size(); ++i) {
    FILE* part = Utils::OpenFileStream(parts_[i]->path, L"rb");
    if (!part) return false;
    std::setvbuf(part, nullptr, _IOFBF, kJoinStreamBuffer);
    int64_t read = 0;
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, part)) > 0) {
      digest.Update(block, count);
      read += static_cast<int64_t>(count);
    }
    const bool failed = std::ferror(part) != 0;
    std::fclose(part);
    // Exactly the part's range, as the join must copy it.
    if (failed || read != parts_[i]->end - parts_[i - 1]->end) return false;
  }
  return true;
}

bool CMTCurlDownloader::JoinParts() {
  // The later parts go into the digest on a thread of their own while this
  // one copies them, so the join costs about the copy alone; without that
  // thread the copy loop feeds the digest itself.
  Md5Context* digest = parts_.empty() ? nullptr : parts_[0]->digest;
  std::shared_ptr<std::promise<bool>> aside;
  std::future<bool> digested;
  if (digest && parts_.size() > 1) {
    aside = std::make_shared<std::promise<bool>>();
    digested = aside->get_future();
    if (Launch([this, digest, aside] { aside->set_value(DigestLaterParts(*digest)); })) {
      digest = nullptr;
    } else {
      digested = {};
    }
  }
  FILE* first = Utils::OpenFileStream(PartPath(0), L"ab+");
  bool whole = first != nullptr;
  if (first) std::setvbuf(first, nullptr, _IOFBF, kJoinStreamBuffer);
  char block[kJoinBlock];
  for (size_t i = 1; whole && i < parts_.size(); ++i) {
    FILE* part = Utils::OpenFileStream(parts_[i]->path, L"rb");
    // A part that cannot be read would leave a package with a hole.
    whole = part != nullptr;
    if (part) std::setvbuf(part, nullptr, _IOFBF, kJoinStreamBuffer);
    size_t count;
    while (whole && (count = std::fread(block, 1, sizeof block, part)) > 0) {
      whole = std::fwrite(block, 1, count, first) == count;
      if (digest) digest->Update(block, count);
    }
    if (part) {
      whole = whole && !std::ferror(part);
      std::fclose(part);
    }
  }
  if (first && std::fclose(first) != 0) whole = false;
  // The part files stay until the digest has read them (Windows deletes no
  // file that is still open).
  if (digested.valid() && !digested.get()) parts_[0]->digest = nullptr;
  Utils::RemoveFile(path_);
  whole = whole && Utils::RenameFile(PartPath(0), path_) &&
          Utils::FileSize(path_).value_or(-1) == length_;
  RemovePartFiles();
  if (!whole) Utils::RemoveFile(path_);
  return whole;
}

void CMTCurlDownloader::waitForFinishThreadFun(CMTCurlDownloader* self) {
  {
    // Polled every 200 ms, and woken as soon as the last part ends.
    std::unique_lock lock(self->mutex_);
    while (self->running_ > 0) self->threadsChanged_.wait_for(lock, kFinishPoll);
  }
  if (self->Ending()) return;  // the destructor releases the parts

  int failure = 0;
  for (const auto& part : self->parts_) {
    if (part->status != DownloadPartNode::kComplete) {
      failure = part->status;
      break;
    }
  }
  if (failure == 0) {
    {
      std::lock_guard lock(self->mutex_);
      self->lastPercentage_ = 0;
    }
    // A first part that was complete before the attempt had no thread to
    // read its bytes into the digest.
    bool streamed = !self->parts_.empty() && DigestHeldBytes(*self->parts_.front());
    const bool joined = self->JoinParts();
    streamed = streamed && self->parts_.front()->digest;
    for (size_t i = 1; i < self->parts_.size(); ++i)
      DIAG_LOG(L"partPath::%ls\r\n", self->parts_[i]->path.c_str());
    if (joined) {
      if (self->expectedMd5_.size() == 32) {
        // The digest of every byte written, in the package's order: the
        // joined file's own. Without it the file is read once more.
        const std::string actual = streamed ? Md5Text(self->digest_.Final()) : GetFileMd5(self->path_);
        if (actual.size() == 32 && actual != self->expectedMd5_) {
          self->Notify(DL_CODE_MD5_NOTICE, 0, L"mtcurl文件md5校验失败");
          Utils::RemoveFile(self->path_);
          self->ReleaseParts();
          if (!self->retried_) {
            self->retried_ = true;
            DIAG_LOG(L"finish recv, md5 chaek failed retry once.\r\n");
            self->Notify(DL_CODE_RETRY, 0, L"LibCurl");
          } else {
            DIAG_LOG(L"finish recv, md5 chaek failed and retry failed.\r\n");
            self->Notify(DL_CODE_FAIL, 0, L"LibCurl");
          }
          return;
        }
      } else {
        self->Notify(DL_CODE_MD5_NOTICE, 0, L"mtcurl获取url-md5失败");
      }
      DIAG_LOG(L"finish recv\r\n");
      self->ReleaseParts();
      self->Notify(DL_CODE_SUCCESS, 0, L"LibCurl");
      return;
    }
    failure = CURLE_WRITE_ERROR;  // the parts are gone; the next attempt starts over
  }

  self->ReleaseParts();
  double last;
  {
    std::lock_guard lock(self->mutex_);
    last = self->lastPercentage_;
  }
  if (last == 0) self->RemovePartFiles();
  if (!self->retried_) {
    self->retried_ = true;
    self->Notify(DL_CODE_RETRY, failure, L"LibCurl");
  } else {
    {
      std::lock_guard lock(self->mutex_);
      self->lastPercentage_ = 0;
    }
    self->Notify(DL_CODE_FAIL, failure, L"LibCurl");
  }
}
