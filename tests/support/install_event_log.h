// Collects the events of a runner from its worker thread, for the install
// tests; a test waits for the event that ends a run, then compares the list.
#pragma once
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "install/install_events.h"
#include "utils/text_convert.h"

struct InstallEvent {
  int code;
  double value;
  std::wstring text;
  bool operator==(const InstallEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const InstallEvent& event) {
  return out << "{" << event.code << ", " << event.value << ", \""
             << Utils::WideToNarrow(event.text, Utils::kUtf8CodePage) << "\"}";
}

class InstallEventLog {
 public:
  InstallCallback Callback() {
    return [this](int code, double value, const std::wstring& text) {
      std::lock_guard lock(mutex_);
      events_.push_back({code, value, text});
      changed_.notify_all();
    };
  }

  std::vector<InstallEvent> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

  // Whether an event with one of `codes` came; the long bound is only
  // against a hang.
  bool WaitFor(std::initializer_list<int> codes,
               std::chrono::seconds bound = std::chrono::seconds(60)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] {
      for (const InstallEvent& event : events_)
        for (const int code : codes)
          if (event.code == code) return true;
      return false;
    });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<InstallEvent> events_;
};
