#include "app/diag_tap.h"

#include <atomic>
#include <memory>
#include <thread>

#include "app/diag_output.h"

namespace {

// An observer and its context, published together as one pointer: a line
// never meets one call's observer with another call's context. It goes when
// the last line that uses it is done, and says so.
struct DiagTap {
  DiagTap(DiagObserver observer, void* context) : observer(observer), context(context) {}
  ~DiagTap() { released->store(true, std::memory_order_release); }
  DiagTap(const DiagTap&) = delete;
  DiagTap& operator=(const DiagTap&) = delete;

  const DiagObserver observer;
  void* const context;
  const std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
};

std::atomic<std::shared_ptr<const DiagTap>> g_tap;

}  // namespace

void SetDiagObserver(DiagObserver observer, void* context) {
  std::shared_ptr<const DiagTap> previous =
      g_tap.exchange(observer ? std::make_shared<const DiagTap>(observer, context) : nullptr);
  if (previous) {
    // Lines being observed hold the previous pair; once it is gone, so is
    // every use of its context, which the caller may then free.
    const std::shared_ptr<std::atomic<bool>> released = previous->released;
    previous.reset();
    while (!released->load(std::memory_order_acquire)) std::this_thread::yield();
  }
  WatchDiagChannel(observer != nullptr);
}

bool PassToDiagObserver(const wchar_t* text) {
  const std::shared_ptr<const DiagTap> tap = g_tap.load();
  if (!tap) return false;
  tap->observer(text, tap->context);
  return true;
}
