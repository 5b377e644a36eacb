#include "utils/diag_tap.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "utils/diag_output.h"

namespace {

// An observer and its context, published together through one pointer: a
// line never meets one call's observer with another call's context.
struct DiagTap {
  const DiagObserver observer;
  void* const context;
};

std::atomic<const DiagTap*> g_tap{nullptr};
// Lines between taking the pointer and being done with its pair. Sequentially
// consistent with the pointer: a line counted after a change takes the new pair.
std::atomic<int> g_observing{0};

std::mutex g_setting;                // changes, one at a time; lines never take it
std::unique_ptr<const DiagTap> g_owned;  // the published pair, under g_setting

}  // namespace

void SetDiagObserver(DiagObserver observer, void* context) {
  const std::lock_guard lock(g_setting);
  std::unique_ptr<const DiagTap> next;
  if (observer) next = std::make_unique<const DiagTap>(DiagTap{observer, context});
  g_tap.store(next.get());
  // Once no line is being observed, none holds the previous pair: it and its
  // context may go.
  while (g_observing.load() != 0) std::this_thread::yield();
  g_owned = std::move(next);
  WatchDiagChannel(observer != nullptr);
}

bool PassToDiagObserver(const wchar_t* text) {
  if (!g_tap.load(std::memory_order_relaxed)) return false;  // the common case: nobody observes
  ++g_observing;
  const DiagTap* tap = g_tap.load();
  if (tap) tap->observer(text, tap->context);
  --g_observing;
  return tap != nullptr;
}
