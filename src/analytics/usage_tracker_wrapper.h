// The facade the installer holds: every track operation runs inside a
// catch-all, so tracking never fails for the caller. A failure is reported as
// "Failed to <operation>" on standard output when the tracker has its log.
#pragma once
#include <memory>

#include "analytics/usage_tracker.h"

namespace kelvra::usage {

class UsageTrackerWrapper : public UsageTracker {
 public:
  // `tracker` may be null: the operations then do nothing.
  explicit UsageTrackerWrapper(std::unique_ptr<UsageTracker> tracker);

  void trackActivity(const QzContextProperties& context) override;
  void trackLaunch(const QzContextProperties& context) override;
  void trackLogin(const QzUser& user, bool success, const std::string& reason,
                  const QzContextProperties& context) override;
  void trackClick(const QzEventClick& event, const QzContextProperties& context) override;
  void trackView(const QzEventView& event, const QzContextProperties& context) override;
  void trackCashier(const QzEventCashier& event, const QzContextProperties& context) override;
  void trackShare(const QzEventShare& event, const QzContextProperties& context) override;
  void trackTask(const QzEventTask& event, const QzContextProperties& context) override;
  void trackFile(const QzEventFile& event, const QzContextProperties& context) override;
  void trackOrder(const QzEventOrder& event, const QzContextProperties& context) override;
  void trackPayment(const QzEventPayment& event, const QzContextProperties& context) override;
  void trackUninstall(const std::string& reason, const QzContextProperties& context) override;
  void trackCrash(const std::string& reason) override;
  void trackUpdate(const QzEventUpdate& event, const QzContextProperties& context) override;
  void trackAppOpenNotification(const AppOpenNotification* notification,
                                const QzContextProperties& context) override;
  // Forwarded as they are (no catch); without a tracker: nothing, "".
  void setLocale(const std::string& locale) override;
  std::string getPrimaryDistinctId() override;
  // Always null: the log belongs to the tracker behind the facade.
  TrackLogger* getLogger() override;

 private:
  template <typename Operation>
  void Guarded(const char* name, Operation operation);

  std::unique_ptr<UsageTracker> tracker_;
};

}  // namespace kelvra::usage
