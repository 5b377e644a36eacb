#include "analytics/core/send_status.h"

#include <mutex>

namespace usage_analytics {
namespace {

// Never destroyed: detached delivery threads may read it while the process
// ends.
struct SendStatus {
  std::mutex mutex;
  bool succeeded = false;
};

SendStatus& Status() {
  static SendStatus* const status = new SendStatus;
  return *status;
}

}  // namespace

bool LastSendSucceeded() {
  SendStatus& status = Status();
  std::lock_guard lock(status.mutex);
  return status.succeeded;
}

void SetLastSendSucceeded(bool succeeded) {
  SendStatus& status = Status();
  std::lock_guard lock(status.mutex);
  status.succeeded = succeeded;
}

}  // namespace usage_analytics
