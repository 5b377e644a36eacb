// The segmented downloader: one header request learns the final address,
// length and digest; the package is split into one or two ranges, each
// fetched into its own part file ("<destination>_0", "<destination>_1") over
// its own connection on its own thread; a finishing thread joins the parts,
// checks the digest and sends the final notification. The digest is taken
// as the bytes arrive and are joined, not by reading the joined file again.
//
// The owner destroys it only after DL_CODE_SUCCESS or DL_CODE_FAIL, never
// from inside a notification. Destruction still stops transfers in flight
// (without retries or notifications) and waits for every thread it started.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "download/download_part.h"
#include "download/downloader.h"
#include "utils/thread.h"

class CMTCurlDownloader : public CDownloader {
 public:
  static constexpr int64_t kMinimumLength = 256;
  static constexpr int kRetryBudget = 12;
  static constexpr long kLowSpeedSeconds = 5;
  // The header request's stall window (it has no retry).
  static constexpr long kDiscoveryLowSpeedSeconds = 30;

  CMTCurlDownloader(DownloadCallback callback, const std::wstring& url, const std::wstring& path);
  ~CMTCurlDownloader() override;

  void StartDownload() override;

  // The worker body: discovery, split, part threads, finishing thread.
  static void Start_Down(void* downloader);
  // One header request; true when it gave an address and more than 255 bytes.
  bool getRealDownloadUrl(const std::string& url);
  // A part's thread: attempts within the part's budget.
  static void downloadThreadFun(CMTCurlDownloader* downloader, DownloadPartNode* part);
  // One attempt of one part; its libcurl code, also kept as the part's status.
  int downloadExe(DownloadPartNode* part);
  // Waits for the parts, joins them, checks the digest, notifies.
  static void waitForFinishThreadFun(CMTCurlDownloader* downloader);

  // The part file of part `index`.
  std::wstring PartPath(int index) const;

 private:
  // libcurl's transfer-information callback of every part: the progress of
  // the whole package, at most once a calendar second.
  static int AggregateProgress(void* downloader, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  // Header requests only stop at destruction.
  static int StopCallback(void* downloader, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  // Builds the nodes of this attempt; the caller starts their threads.
  void PrepareParts();
  // Copies every later part onto the first and puts it at the destination;
  // false when a part could not be read or written in full. The later parts'
  // bytes go on into the first part's digest (on a thread of their own).
  bool JoinParts();
  // Reads every later part file on into the digest; false when one could not
  // be read or does not hold exactly its range.
  bool DigestLaterParts(Md5Context& digest) const;
  void ReleaseParts();
  void RemovePartFiles();
  // Starts a detached thread counted in `threads_`; false when none could be made.
  template <typename Body>
  bool Launch(Body body);
  void ThreadEnded();
  bool Ending() const { return ending_.load(); }
  // The finishing thread's notifications: none once destruction has begun
  // (the join and the digest of a large package take a while).
  void Notify(int code, double value, const wchar_t* text) const {
    if (!Ending()) callback_(code, value, text);
  }

  std::vector<std::unique_ptr<DownloadPartNode>> parts_;
  DownloadCallback callback_;
  std::wstring path_;
  std::wstring url_;
  std::string effectiveUrl_;
  int64_t length_ = -1;
  std::string expectedMd5_;
  double lastPercentage_ = 0;   // doubles as the resume marker
  std::atomic<int> running_{0};
  mutable std::mutex mutex_;    // progress state, thread counts, the worker
  int64_t lastProgressSecond_ = 0;
  bool retried_ = false;
  std::unique_ptr<Utils::Thread> worker_;
  // The package's digest as its bytes arrive: the first part's on the first
  // part's thread, then the later parts' as the join copies them, so the
  // joined file is not read once more. Kept only when there is a digest to
  // compare with.
  Md5Context digest_;

  std::condition_variable threadsChanged_;  // the last part or the last thread ended
  int threads_ = 0;             // part and finishing threads alive
  std::atomic<bool> ending_{false};
};
