// The delivery step that ends every track operation: a forced delivery
// flushes the queue while records are pending, a deferred one only counts
// them. After a failed post (and before the first) deliveries run on a
// detached thread of their own, so an unreachable server never blocks the
// caller; after a success they run inline.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace usage_analytics {

// Records queued since the last successful forced flush; only whether it is
// above zero matters. The tracker holds this state; delivery threads share
// it, so it outlives a tracker that goes away while they run.
struct DeliveryState {
  std::atomic<int32_t> PendingCount{0};
  // Set when the tracker ends: its deliveries start no further post (the
  // tracker's own end flushes what is pending).
  std::atomic<bool> Ending{false};
};

// A lock that can be waited for with a time limit. Built on a condition
// variable rather than std::timed_mutex, whose timed wait ThreadSanitizer
// does not follow here.
class SendMutex {
 public:
  void lock() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return !held_; });
    held_ = true;
  }
  bool try_lock() {
    std::lock_guard lock(mutex_);
    if (held_) return false;
    held_ = true;
    return true;
  }
  template <typename Clock, typename Duration>
  bool try_lock_until(const std::chrono::time_point<Clock, Duration>& deadline) {
    std::unique_lock lock(mutex_);
    if (!released_.wait_until(lock, deadline, [this] { return !held_; })) return false;
    held_ = true;
    return true;
  }
  template <typename Rep, typename Period>
  bool try_lock_for(const std::chrono::duration<Rep, Period>& timeout) {
    return try_lock_until(std::chrono::steady_clock::now() + timeout);
  }
  void unlock() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    released_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
};

// Held while a send task runs, by every thread; Sdk::Shutdown takes it too.
SendMutex& SendLock();

// The longest a deferred delivery waits for SendLock: one post's limit. A
// delivery holds the lock for its posts, and counting a record needs none.
constexpr std::chrono::seconds kCountingWait{3};

void Deliver(const std::shared_ptr<DeliveryState>& state, bool forced);
// Forced: up to 3 flush rounds while records are pending, 1 ms apart, none
// once the state is ending (nor a further part of a flush).
// Deferred: 1 ms pause, then one more record pending; it waits for SendLock
// at most kCountingWait and counts without it after that.
void SendTask(DeliveryState& state, bool forced);

// Waits until every delivery thread started so far has ended; false on
// timeout. For orderly teardown and for tests.
bool WaitForDeliveryThreads(std::chrono::milliseconds timeout);
bool WaitForDeliveryThreadsUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace usage_analytics
