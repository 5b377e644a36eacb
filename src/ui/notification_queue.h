// Notifications sent asynchronously: queued (from any thread) and delivered
// in order on the UI thread when the window's one wake-up message arrives.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "ui/native_window.h"
#include "ui/notifications.h"

namespace SkinUI {

// The host's private wake-up message, in the range the system leaves to
// applications.
inline constexpr uint32_t kNotificationWakeUp = 0x8000 + 0x10;

class NotificationQueue {
 public:
  NotificationQueue(IWindowSystemUI& system, WindowHandle window) : system_(system), window_(window) {}

  // Any thread. Without repeats, a queued notification of the same sender
  // and type takes the new one's place instead. One wake-up message is
  // posted until the queue is delivered; false when the window is gone,
  // also while an earlier wake-up is still on its way to it.
  bool Post(const TNotification& notification, bool allowRepeat);

  // UI thread, on the wake-up message: what is queued, in order.
  // Notifications queued meanwhile wait for the next wake-up.
  void Deliver(const std::function<void(TNotification&)>& deliver);
  // UI thread: a control that goes away stops being the sender of what is
  // queued or still being delivered (it is delivered without a sender).
  void ForgetSender(const CControlUI* sender);

 private:
  IWindowSystemUI& system_;
  const WindowHandle window_;
  std::mutex mutex_;
  std::vector<TNotification> queue_;
  std::vector<std::vector<TNotification>*> delivering_;  // batches being delivered; UI thread only
  bool posted_ = false;
};

}  // namespace SkinUI
