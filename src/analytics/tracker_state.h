// The tracker's identity and where it is kept: the distinct id (device id,
// or the user id after sign-in), the device id itself, the signed-in user
// and the collection address they belong to, in the INI state file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "analytics/core/delivery.h"

namespace kelvra::usage {

struct TrackerState {
  bool isLogined = false;
  std::string UserId;
  std::string DistinctId;
  std::string PrimaryDistinctId;  // the device id; never a user id
  int32_t UserVipLevel = 0;
  std::string logFilePath;
  std::string locale;
  std::wstring dataDirectory;
  std::wstring stateFilePath;
  std::string URL;  // the collection address the ids belong to
  // Shared with delivery threads, which may outlive the tracker.
  std::shared_ptr<usage_analytics::DeliveryState> delivery = std::make_shared<usage_analytics::DeliveryState>();
};

// Reads section "Base"; a missing distinct id becomes a new device id, saved.
void LoadState(TrackerState& state);
// Signs out and returns to the device id when the stored address is not
// `serverUrl` (or no distinct id is known), saving the state then; signed
// out whenever no user id is known.
void ApplyResetRule(TrackerState& state, const std::string& serverUrl);
// Writes the six "Base" keys; failures are ignored.
void SaveState(const TrackerState& state);
// Writes "AppStore", "AppName" and "AppVersion" to section "UninstallInfo".
void WriteApplicationInfo(const TrackerState& state, const std::string& appStore, const std::string& appName,
                          const std::string& appVersion);

}  // namespace kelvra::usage
