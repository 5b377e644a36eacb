#include "analytics/usage_tracker.h"

#include "analytics/usage_tracker_impl.h"
#include "analytics/usage_tracker_wrapper.h"

namespace kelvra::usage {

std::shared_ptr<UsageTracker> CreateUsageTracker(const UsageTrackerConfig& config) {
  auto tracker = std::make_unique<UsageTrackerImpl>(config);
  try {
    tracker->Start();
  } catch (...) {
    // Kept in use: its operations reach no core and send nothing.
  }
  return std::make_shared<UsageTrackerWrapper>(std::move(tracker));
}

}  // namespace kelvra::usage
