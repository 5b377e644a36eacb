// The host's timer records over a headless window: the re-arm rule, the
// native numbers, and what a native timer message stands for.
#include <gtest/gtest.h>

#include <set>

#include "ui/headless_window.h"
#include "ui/host_timers.h"

namespace {

using namespace SkinUI;

class Timers : public IWindowMessageUI {
 public:
  MessageResult HandleMessage(uint32_t message, uintptr_t wParam, intptr_t) override {
    if (message == Wm::kTimer) fired.push_back(wParam);
    return 0;
  }
  std::vector<uintptr_t> fired;
};

// Stand-ins for two controls: only their addresses count here.
int first, second;
CControlUI* const kA = reinterpret_cast<CControlUI*>(&first);
CControlUI* const kB = reinterpret_cast<CControlUI*>(&second);

TEST(HostTimers, RunningTimersStayAndKilledOnesReArm) {
  CHeadlessWindowSystem system;
  Timers handler;
  std::unique_ptr<INativeWindowUI> window = system.CreateNativeWindow({0, L"T", L"t", {0, 0, 10, 10}}, &handler);
  HostTimers timers;
  EXPECT_FALSE(timers.Set(kA, 1, 100));  // no window yet
  timers.SetWindow(window.get());

  ASSERT_TRUE(timers.Set(kA, 1, 100));
  EXPECT_FALSE(timers.Set(kA, 1, 50));  // running: unchanged
  ASSERT_TRUE(timers.Set(kB, 1, 100));  // the same identifier of another control
  system.AdvanceClock(50);
  system.RunUntilIdle();
  EXPECT_TRUE(handler.fired.empty());  // still the old period
  system.AdvanceClock(50);
  system.RunUntilIdle();
  ASSERT_EQ(handler.fired.size(), 2u);
  const uintptr_t nativeA = handler.fired[0], nativeB = handler.fired[1];
  EXPECT_NE(nativeA, nativeB);
  EXPECT_EQ(timers.Find(nativeA), std::make_pair(kA, 1u));
  EXPECT_EQ(timers.Find(nativeB), std::make_pair(kB, 1u));

  timers.Kill(kA, 1);
  EXPECT_EQ(timers.Find(nativeA), std::nullopt);
  handler.fired.clear();
  system.AdvanceClock(100);
  system.RunUntilIdle();
  EXPECT_EQ(handler.fired, (std::vector<uintptr_t>{nativeB}));

  ASSERT_TRUE(timers.Set(kA, 1, 30));  // killed: re-armed, same record, new period
  EXPECT_EQ(timers.Find(nativeA), std::make_pair(kA, 1u));
  handler.fired.clear();
  system.AdvanceClock(30);
  system.RunUntilIdle();
  EXPECT_EQ(handler.fired, (std::vector<uintptr_t>{nativeA}));

  timers.KillAll(kA);  // records gone: a new one gets a new number
  EXPECT_EQ(timers.Find(nativeA), std::nullopt);
  ASSERT_TRUE(timers.Set(kA, 1, 30));
  handler.fired.clear();
  system.AdvanceClock(30);
  system.RunUntilIdle();
  ASSERT_EQ(handler.fired.size(), 1u);
  EXPECT_NE(handler.fired[0], nativeA);
  EXPECT_EQ(timers.Find(handler.fired[0]), std::make_pair(kA, 1u));
  EXPECT_EQ(timers.Find(nativeB), std::make_pair(kB, 1u));
}

TEST(HostTimers, NativeNumbersAreNeverShared) {
  CHeadlessWindowSystem system;
  Timers handler;
  std::unique_ptr<INativeWindowUI> window = system.CreateNativeWindow({0, L"T", L"t", {0, 0, 10, 10}}, &handler);
  HostTimers timers;
  timers.SetWindow(window.get());
  // 255 numbers in all, killed records keep theirs.
  for (uint32_t id = 0; id < 255; ++id) ASSERT_TRUE(timers.Set(kA, id, 10)) << id;
  timers.Kill(kA, 7);
  EXPECT_FALSE(timers.Set(kB, 0, 10));
  system.AdvanceClock(10);
  system.RunUntilIdle();
  const std::set<uintptr_t> numbers(handler.fired.begin(), handler.fired.end());
  EXPECT_EQ(handler.fired.size(), 254u);  // one each, none for the killed one
  EXPECT_EQ(numbers.size(), 254u);
  std::set<uint32_t> ids;
  for (uintptr_t native : numbers) ids.insert(timers.Find(native)->second);
  EXPECT_EQ(ids.size(), 254u);
  EXPECT_EQ(ids.count(7), 0u);

  timers.KillAll(kA);
  EXPECT_TRUE(timers.Set(kB, 0, 10));  // numbers free again
}

}  // namespace
