#include "analytics/usage_tracker.h"

#include "analytics/usage_tracker_impl.h"
#include "analytics/usage_tracker_wrapper.h"

namespace kelvra::usage {

std::shared_ptr<UsageTracker> CreateUsageTracker(const UsageTrackerConfig& config) {
  // Nothing escapes: building the tracker or its facade can fail too (a
  // failed allocation), and the caller is the installer's entry function.
  try {
    auto tracker = std::make_unique<UsageTrackerImpl>(config);
    try {
      tracker->Start();
    } catch (...) {
      // Kept in use: its operations reach no core and send nothing.
    }
    return std::make_shared<UsageTrackerWrapper>(std::move(tracker));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace kelvra::usage
