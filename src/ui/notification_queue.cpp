#include "ui/notification_queue.h"

namespace SkinUI {

bool NotificationQueue::Post(const TNotification& notification, bool allowRepeat) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool updated = false;
  if (!allowRepeat)
    for (TNotification& queued : queue_)
      if (queued.sender == notification.sender && queued.type == notification.type) {
        queued = notification;
        updated = true;
        break;
      }
  if (!updated) queue_.push_back(notification);
  // A wake-up on its way to a window that has gone since is dropped with it.
  if (posted_) return system_.IsWindow(window_);
  // Posted under the lock, so Deliver cannot clear the flag in between.
  posted_ = system_.PostMessage(window_, kNotificationWakeUp, 0, 0);
  return posted_;
}

void NotificationQueue::Deliver(const std::function<void(TNotification&)>& deliver) {
  std::vector<TNotification> ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready.swap(queue_);
    posted_ = false;
  }
  // By copy, with the batch known to ForgetSender: a receiver may destroy a
  // later sender, or run a modal loop that delivers a newer batch meanwhile.
  delivering_.push_back(&ready);
  for (const TNotification& entry : ready) {
    TNotification notification = entry;
    deliver(notification);
  }
  delivering_.pop_back();
}

void NotificationQueue::ForgetSender(const CControlUI* sender) {
  for (std::vector<TNotification>* batch : delivering_)
    for (TNotification& notification : *batch)
      if (notification.sender == sender) notification.sender = nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  for (TNotification& notification : queue_)
    if (notification.sender == sender) notification.sender = nullptr;
}

}  // namespace SkinUI
