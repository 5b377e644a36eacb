// What the download tests share: libcurl set up once, files read back, a
// package compared with what the server generated, diagnostic lines taken
// apart, and the notifications a downloader sends.
#pragma once
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "download/downloader.h"
#include "fixtures/package_server.h"
#include "support/diag_capture.h"
#include "utils/files.h"

namespace download_test {

inline void EnsureCurl() {
  static const bool ready = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
  (void)ready;
}

// True when the file holds exactly the package's `size` bytes.
inline bool HoldsPackage(const std::wstring& path, uint64_t size) {
  const auto bytes = Utils::ReadFileBytes(path);
  if (!bytes || bytes->size() != size) return false;
  std::string expected(bytes->size(), '\0');
  fixtures::PackageBytes(0, expected.size(), expected.data());
  return *bytes == expected;
}

// A diagnostic line split into the function it names and its message.
struct DiagMessage {
  std::wstring function;
  std::wstring message;
  bool operator==(const DiagMessage&) const = default;
};

inline void PrintTo(const DiagMessage& message, std::ostream* out) {
  *out << ::testing::PrintToString(message.function) << ' ' << ::testing::PrintToString(message.message);
}

inline std::vector<DiagMessage> Messages(const DiagCapture& capture) {
  std::vector<DiagMessage> messages;
  for (const std::wstring& line : capture.Lines())
    if (const std::optional<DiagLineParts> parts = ParseDiagLine(line))
      messages.push_back({parts->function, parts->message});
  return messages;
}

// Lines with exactly this tag and message.
inline size_t CountMessages(const DiagCapture& capture, const std::wstring& function,
                            const std::wstring& message) {
  const auto messages = Messages(capture);
  return static_cast<size_t>(std::count(messages.begin(), messages.end(), DiagMessage{function, message}));
}

inline size_t Count(const std::vector<fixtures::PackageRequest>& requests, const std::string& method) {
  return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                           [&](const auto& request) { return request.method == method; }));
}

// Polls `done` until it holds, for at most `limit`: for states that send no
// notification (a part file growing, a request arriving).
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

struct Note {
  int code;
  double value;
  std::wstring text;
};

// Collects notifications from the downloader's threads; on DL_CODE_RETRY it
// restarts the downloader from inside the notification, as the install job
// does (after `beforeRestart`, which lets a test change the server).
class Notes {
 public:
  DownloadCallback Callback() {
    return [this](int code, double value, const std::wstring& text) {
      {
        std::lock_guard lock(mutex_);
        notes_.push_back({code, value, text});
        changed_.notify_all();
      }
      if (code != DL_CODE_RETRY || !downloader_) return;
      if (beforeRestart_) beforeRestart_();
      downloader_->StartDownload();
    };
  }
  void RestartOnRetry(CDownloader* downloader, std::function<void()> beforeRestart = nullptr) {
    downloader_ = downloader;
    beforeRestart_ = std::move(beforeRestart);
  }

  // Waits (bounded) for the `count`-th final notification (success or failure).
  bool WaitForEnds(size_t count, std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return Ends() >= count; });
  }
  // Waits (bounded) for the first notification with `code`.
  bool WaitFor(int code, std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] {
      return std::any_of(notes_.begin(), notes_.end(), [&](const Note& note) { return note.code == code; });
    });
  }
  std::vector<Note> All() {
    std::lock_guard lock(mutex_);
    return notes_;
  }
  // The codes without the progress notes.
  std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Note& note : All())
      if (note.code != DL_CODE_PROGRESS) codes.push_back(note.code);
    return codes;
  }

 private:
  size_t Ends() const {
    size_t ends = 0;
    for (const Note& note : notes_) ends += note.code == DL_CODE_SUCCESS || note.code == DL_CODE_FAIL;
    return ends;
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Note> notes_;
  CDownloader* downloader_ = nullptr;
  std::function<void()> beforeRestart_;
};

}  // namespace download_test
