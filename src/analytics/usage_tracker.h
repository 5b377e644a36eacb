// The analytics tracker as the installer sees it: its configuration, the
// interface of its track operations, and its creation.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "analytics/context_properties.h"
#include "analytics/qz_events.h"
#include "analytics/track_logger.h"

namespace kelvra::usage {

// Texts in UTF-8.
struct UsageTrackerConfig {
  std::string appName;
  std::string appVersion;
  std::string appStore;
  std::string dlAppId;
  std::string dlAppVersion;
  std::string reserved;     // carried along, not read by the tracker
  std::string logFilePath;  // empty selects the default
  int32_t edition = 0;      // the first edition, "china"
  std::string serverUrl;    // empty selects the built-in collection address
};

// Every operation may be called from any thread.
class UsageTracker {
 public:
  virtual ~UsageTracker() = default;
  virtual void trackActivity(const QzContextProperties& context) = 0;
  virtual void trackLaunch(const QzContextProperties& context) = 0;
  virtual void trackLogin(const QzUser& user, bool success, const std::string& reason,
                          const QzContextProperties& context) = 0;
  virtual void trackClick(const QzEventClick& event, const QzContextProperties& context) = 0;
  virtual void trackView(const QzEventView& event, const QzContextProperties& context) = 0;
  virtual void trackCashier(const QzEventCashier& event, const QzContextProperties& context) = 0;
  virtual void trackShare(const QzEventShare& event, const QzContextProperties& context) = 0;
  virtual void trackTask(const QzEventTask& event, const QzContextProperties& context) = 0;
  virtual void trackFile(const QzEventFile& event, const QzContextProperties& context) = 0;
  virtual void trackOrder(const QzEventOrder& event, const QzContextProperties& context) = 0;
  virtual void trackPayment(const QzEventPayment& event, const QzContextProperties& context) = 0;
  virtual void trackUninstall(const std::string& reason, const QzContextProperties& context) = 0;
  virtual void trackCrash(const std::string& reason) = 0;
  virtual void trackUpdate(const QzEventUpdate& event, const QzContextProperties& context) = 0;
  virtual void trackAppOpenNotification(const AppOpenNotification* notification,
                                        const QzContextProperties& context) = 0;
  virtual void setLocale(const std::string& locale) = 0;
  virtual std::string getPrimaryDistinctId() = 0;
  virtual TrackLogger* getLogger() = 0;
};

// Starts a tracker from the configuration, behind the facade that keeps
// every failure from the caller. A tracker that failed to start is returned
// all the same; it sends nothing. Never throws: when not even the tracker
// object can be made, the answer is null.
std::shared_ptr<UsageTracker> CreateUsageTracker(const UsageTrackerConfig& config);

}  // namespace kelvra::usage
