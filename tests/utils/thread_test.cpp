/*
 * Checks Utils::Thread, which is built suspended with an argument, a name and a body, runs the
 * body after Resume, and is waited for by Join. The body runs on the new thread between "THREAD
 * BEGIN" and "THREAD END" lines that Utils::Thread::CallBack writes there, under the same id as
 * Id(). After Join, Id() is kNoId and further Join or Resume calls find nothing to act on. A
 * thread joined or destroyed without Resume ends without running its body. A Join from the body
 * itself does not wait for itself, and the body may delete its own Thread object.
 */
#include "utils/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>

#include "utils/diag_log.h"
#include "support/diag_capture.h"

namespace {

using Utils::Thread;

// Bounds each wait for the body, so a hang fails the test instead of stalling it.
constexpr auto kHangGuard = std::chrono::seconds(30);

// Records a failure for an unparsable line but still returns empty parts, so the caller's checks
// go on instead of throwing from value().
DiagLineParts Parse(const std::wstring& line) {
  const std::optional<DiagLineParts> parts = ParseDiagLine(line);
  EXPECT_TRUE(parts) << ::testing::PrintToString(line);
  return parts.value_or(DiagLineParts{});
}

TEST(Thread, RunsTheBodyWithItsArgumentBetweenBeginAndEndLines) {
  DiagCapture capture;
  int value = 0;
  Thread thread(&value, L"ABDEF", [](void* argument) {
    *static_cast<int*>(argument) = 42;
    DIAG_LOG(L"BODY\r\n");
  });
  const uint32_t id = thread.Id();
  ASSERT_NE(id, Thread::kNoId);
  EXPECT_EQ(thread.Name(), L"ABDEF");
  EXPECT_EQ(thread.DebuggerName(), "ABDEF");
  EXPECT_TRUE(capture.Lines().empty());  // suspended: nothing ran yet
  EXPECT_EQ(value, 0);
  thread.Resume();
  thread.Join();
  EXPECT_EQ(value, 42);

  const auto lines = capture.Lines();
  // The body's own line sits between the begin and end lines.
  ASSERT_EQ(lines.size(), 3u);
  const DiagLineParts begin = Parse(lines[0]), body = Parse(lines[1]), end = Parse(lines[2]);
  EXPECT_EQ(begin.function, L"Utils::Thread::CallBack");
  EXPECT_EQ(begin.message, L"THREAD BEGIN\r\n");
  EXPECT_EQ(body.message, L"BODY\r\n");
  EXPECT_EQ(end.function, L"Utils::Thread::CallBack");
  EXPECT_EQ(end.message, L"THREAD END\r\n");
  // The id is the one the system gives the thread itself.
  EXPECT_EQ(begin.threadId, id);
  EXPECT_EQ(body.threadId, id);
  EXPECT_EQ(end.threadId, id);
}

TEST(Thread, EmptyNameBecomesTAndTheThreadId) {
  Thread thread(nullptr, L"", [](void*) {});
  ASSERT_NE(thread.Id(), Thread::kNoId);
  // An empty name gives the debugger "t" and the decimal id, e.g. "t1234" for id 1234, while
  // Name() stays empty.
  EXPECT_EQ(thread.DebuggerName(), "t" + std::to_string(thread.Id()));
  EXPECT_EQ(thread.Name(), L"");
  thread.Resume();
}

TEST(Thread, JoinTwiceIsHarmless) {
  std::atomic<int> runs{0};
  Thread thread(&runs, L"ABDEF", [](void* argument) { ++*static_cast<std::atomic<int>*>(argument); });
  thread.Resume();
  // A second Resume does not run the body again: runs ends at 1.
  thread.Resume();
  thread.Join();
  EXPECT_EQ(runs, 1);
  // Join resets the id, which is how later calls find nothing left.
  EXPECT_EQ(thread.Id(), Thread::kNoId);
  thread.Join();
  thread.Resume();  // no thread left to resume
  EXPECT_EQ(thread.Id(), Thread::kNoId);
  EXPECT_EQ(runs, 1);
}

TEST(Thread, NeverResumedThreadEndsWithoutRunningItsBody) {
  DiagCapture capture;
  std::atomic<bool> ran{false};
  {
    Thread thread(&ran, L"", [](void* argument) { *static_cast<std::atomic<bool>*>(argument) = true; });
    EXPECT_NE(thread.Id(), Thread::kNoId);
  }  // destroyed suspended
  {
    Thread thread(&ran, L"", [](void* argument) { *static_cast<std::atomic<bool>*>(argument) = true; });
    // Joined while still suspended: the thread ends without its body or any begin and end lines.
    thread.Join();
    EXPECT_EQ(thread.Id(), Thread::kNoId);
    thread.Resume();
  }
  EXPECT_FALSE(ran);
  EXPECT_TRUE(capture.Lines().empty());
}

struct SelfJoin {
  Thread* thread = nullptr;
  std::promise<uint32_t> idAfterJoin;
};

TEST(Thread, JoinFromTheThreadItselfDoesNotWaitForItself) {
  SelfJoin context;
  auto idAfterJoin = context.idAfterJoin.get_future();
  Thread thread(&context, L"ABDEF", [](void* argument) {
    auto* self = static_cast<SelfJoin*>(argument);
    // Join from the body's own thread returns at once, and the id it leaves is already kNoId.
    self->thread->Join();
    self->idAfterJoin.set_value(self->thread->Id());
  });
  // Filled before Resume, so the body never sees the null pointer.
  context.thread = &thread;
  thread.Resume();
  ASSERT_EQ(idAfterJoin.wait_for(kHangGuard), std::future_status::ready);
  EXPECT_EQ(idAfterJoin.get(), Thread::kNoId);
  thread.Join();  // the owner finds nothing left to join
}

struct SelfDestroy {
  Thread* thread = nullptr;
  std::promise<void> destroyed;
};

TEST(Thread, BodyMayDestroyItsOwnThreadObject) {
  SelfDestroy context;
  auto destroyed = context.destroyed.get_future();
  // On the heap so the body can delete it; the test never deletes it.
  context.thread = new Thread(&context, L"ABDEF", [](void* argument) {
    auto* self = static_cast<SelfDestroy*>(argument);
    delete self->thread;  // as a runner restarting itself from its own worker
    self->destroyed.set_value();
  });
  context.thread->Resume();
  // Only completion is checked: the body goes on after deleting the object that owns its thread.
  EXPECT_EQ(destroyed.wait_for(kHangGuard), std::future_status::ready);
}

}  // namespace
