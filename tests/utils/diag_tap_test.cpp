#include "utils/diag_tap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "utils/diag_log.h"

namespace {

// One observer's context: what reached it, and whether it was reached when
// it should not have been.
struct Watch {
  explicit Watch(char tag) : tag(tag) {}
  const char tag;
  std::atomic<int> calls{0};
  std::atomic<int> running{0};
  std::atomic<bool> replaced{false};
  std::atomic<int> faults{0};
};

template <char Tag>
void Observe(const wchar_t*, void* context) {
  auto* watch = static_cast<Watch*>(context);
  ++watch->running;
  // Another observer's context, or called after it was replaced.
  if (watch->tag != Tag || watch->replaced) ++watch->faults;
  ++watch->calls;
  std::this_thread::yield();  // widens the moments a change could tear
  --watch->running;
}

bool WaitForCall(const Watch& watch) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // only against a hang
  while (watch.calls == 0) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

// A thread writes lines while the observer changes, each time to the other
// function with a context of its own: every line meets an observer with its
// own context, and once the change returns the observer it replaced is not
// running and is never called again.
TEST(DiagTap, ObserverAndContextChangeTogetherAndTheOldOneIsDoneOnReturn) {
  std::vector<std::unique_ptr<Watch>> watches;  // kept to the end: a late call must not land in freed memory
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    // Until the rounds are done (bounded against a hang only).
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (int i = 0; !stop && std::chrono::steady_clock::now() < limit; ++i) DIAG_LOG(L"line %d\r\n", i);
  });
  for (int round = 0; round < 200; ++round) {
    const bool a = round % 2 == 0;
    watches.push_back(std::make_unique<Watch>(a ? 'A' : 'B'));
    Watch* previous = watches.size() > 1 ? watches[watches.size() - 2].get() : nullptr;
    SetDiagObserver(a ? &Observe<'A'> : &Observe<'B'>, watches.back().get());
    if (previous) {
      EXPECT_EQ(previous->running, 0) << "round " << round;
      previous->replaced = true;
    }
    if (!WaitForCall(*watches.back())) break;
  }
  SetDiagObserver(nullptr, nullptr);
  stop = true;
  writer.join();

  ASSERT_EQ(watches.size(), 200u) << "the writer's lines stopped reaching the observer";
  int faults = 0;
  for (const auto& watch : watches) faults += watch->faults;
  EXPECT_EQ(faults, 0);
}

}  // namespace
