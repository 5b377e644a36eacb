// Running windows in tests: the loop's steps until nothing is left, and a
// watchdog that ends a modal loop which did not end by itself.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ui/control_host.h"
#include "ui/native_window.h"

namespace TestSupport {

// Pre-translation through the hosts, then translation and dispatch, until
// the queue is empty (painting and due timers included).
inline void Settle(SkinUI::IWindowSystemUI& system) {
  SkinUI::QueuedMessage message;
  for (int i = 0; i < 10000 && system.PeekMessage(message); ++i)
    if (!SkinUI::CControlHostUI::TranslateForHosts(message)) {
      system.TranslateMessage(message);
      system.DispatchMessage(message);
    }
}

// Posts a quit message after a generous while unless it is destroyed first.
class Watchdog {
 public:
  explicit Watchdog(SkinUI::IWindowSystemUI& system)
      : thread_([this, &system] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(60), [this] { return finished_; }))
            system.PostQuitMessage(99);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace TestSupport
