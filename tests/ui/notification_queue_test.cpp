// Asynchronous notifications over a headless window: posted from another
// thread, delivered in order on the loop's thread after one wake-up.
#include <gtest/gtest.h>

#include <thread>

#include "ui/headless_window.h"
#include "ui/notification_queue.h"

namespace {

using namespace SkinUI;

int senderObject;
CControlUI* const kSender = reinterpret_cast<CControlUI*>(&senderObject);

// Delivers the queue on each wake-up; closes the window once `expected`
// notifications have come.
class Receiver : public IWindowMessageUI {
 public:
  MessageResult HandleMessage(uint32_t message, uintptr_t, intptr_t) override {
    if (message != kNotificationWakeUp) return 0;
    ++wakeUps;
    queue->Deliver([this](TNotification& n) {
      delivered.push_back(n);
      threads.push_back(std::this_thread::get_id());
    });
    if (delivered.size() >= expected) window->Destroy();
    return 0;
  }
  NotificationQueue* queue = nullptr;
  INativeWindowUI* window = nullptr;
  size_t expected = 0;
  int wakeUps = 0;
  std::vector<TNotification> delivered;
  std::vector<std::thread::id> threads;
};

// A window whose receiver delivers the queue.
class NotificationQueueTest : public testing::Test {
 protected:
  NotificationQueueTest()
      : window(system.CreateNativeWindow({0, L"N", L"n", {0, 0, 10, 10}}, &receiver)), queue(system, window->Handle()) {
    receiver.queue = &queue;
    receiver.window = window.get();
  }
  CHeadlessWindowSystem system;
  Receiver receiver;
  std::unique_ptr<INativeWindowUI> window;
  NotificationQueue queue;
};

TEST_F(NotificationQueueTest, PostedFromAnotherThreadArriveInOrderOnTheLoopThread) {
  receiver.expected = 1000;
  std::thread worker([&] {
    for (int i = 0; i < 1000; ++i) {
      TNotification n;
      n.type = L"checknet";
      n.sender = kSender;
      n.wParam = static_cast<uintptr_t>(i);
      queue.Post(n, true);
    }
  });
  RunModalLoop(system, *window, nullptr);  // until the receiver has them all
  worker.join();
  ASSERT_EQ(receiver.delivered.size(), 1000u);
  for (size_t i = 0; i < receiver.delivered.size(); ++i) ASSERT_EQ(receiver.delivered[i].wParam, i);
  for (const std::thread::id id : receiver.threads) ASSERT_EQ(id, std::this_thread::get_id());
  EXPECT_LE(receiver.wakeUps, 1000);
}

TEST_F(NotificationQueueTest, OneWakeUpAndRepeatsUpdatedInPlace) {
  receiver.expected = 100;  // stays open
  const auto make = [](const wchar_t* type, uintptr_t wParam) {
    TNotification n;
    n.type = type;
    n.sender = kSender;
    n.wParam = wParam;
    return n;
  };
  ASSERT_TRUE(queue.Post(make(L"timer", 1), false));
  ASSERT_TRUE(queue.Post(make(L"click", 2), false));
  ASSERT_TRUE(queue.Post(make(L"timer", 3), false));  // takes the first one's place
  ASSERT_TRUE(queue.Post(make(L"click", 4), true));   // repeats allowed: a second one
  EXPECT_EQ(system.RunUntilIdle(), 1);                // one wake-up for them all
  EXPECT_EQ(receiver.wakeUps, 1);
  ASSERT_EQ(receiver.delivered.size(), 3u);
  EXPECT_EQ(receiver.delivered[0].type, L"timer");
  EXPECT_EQ(receiver.delivered[0].wParam, 3u);
  EXPECT_EQ(receiver.delivered[1].wParam, 2u);
  EXPECT_EQ(receiver.delivered[2].wParam, 4u);

  ASSERT_TRUE(queue.Post(make(L"timer", 5), false));  // delivered: a new wake-up
  EXPECT_EQ(system.RunUntilIdle(), 1);
  EXPECT_EQ(receiver.delivered.back().wParam, 5u);

  ASSERT_TRUE(queue.Post(make(L"timer", 6), false));  // a wake-up on its way
  window->Destroy();
  EXPECT_FALSE(system.IsWindow(window->Handle()));
  EXPECT_FALSE(queue.Post(make(L"timer", 7), false));  // nobody to wake, pending wake-up or not
  EXPECT_FALSE(queue.Post(make(L"click", 8), true));
}

}  // namespace
