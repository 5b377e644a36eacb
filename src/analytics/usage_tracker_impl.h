// The tracker itself: starts the analytics core with the device's identity
// and the preset properties, turns each record into one event (with its
// context properties, profile updates and delivery), signs users in, and on
// destruction saves its state and delivers or stages what is queued.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "analytics/core/object_node.h"
#include "analytics/core/sdk.h"
#include "analytics/tracker_state.h"
#include "analytics/usage_tracker.h"

namespace kelvra::usage {

// Where records go when the configuration names no collection address.
extern const char kDefaultCollectionUrl[];

class UsageTrackerImpl : public UsageTracker {
 public:
  explicit UsageTrackerImpl(const UsageTrackerConfig& config);
  // Saves the state, flushes up to three times while records are pending,
  // then shuts the core down (which stages what is left); the last two only
  // for the core this tracker started, and within about 13 s.
  ~UsageTrackerImpl() override;
  UsageTrackerImpl(const UsageTrackerImpl&) = delete;
  UsageTrackerImpl& operator=(const UsageTrackerImpl&) = delete;

  // The start sequence; raises QzException (operation "init") when it fails.
  void Start();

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
  void setLocale(const std::string& locale) override;
  std::string getPrimaryDistinctId() override;
  TrackLogger* getLogger() override;

  // A copy of the state as it is now; for tests.
  TrackerState State() const;

 private:
  enum class Delivery { Immediate, Deferred, DeferredUncounted };
  using PropertiesNode = usage_analytics::PropertiesNode;

  void Track(QzEvent kind, const std::string& eventName, PropertiesNode properties,
             const QzContextProperties& context);
  void Deliver(Delivery mode);
  void RegisterPresets();
  void RegisterLocale(const std::string& text);
  void VisitProfileUpdate();
  void LaunchProfileUpdate();
  void PaymentProfileUpdate(const QzEventPayment& payment);
  void SignIn(const QzUser& user);

  std::string serverUrl_;
  const std::string appName_;
  const std::string appVersion_;
  const std::string appStore_;
  const std::string dlAppId_;
  const std::string dlAppVersion_;
  const int32_t edition_;
  std::unique_ptr<NativeTrackLogger> logger_;
  // Guards the state's identity and locale, which sign-in and setLocale change.
  mutable std::mutex stateMutex_;
  std::unique_ptr<TrackerState> state_;
  const std::shared_ptr<usage_analytics::DeliveryState> delivery_;
  // The core this tracker started; none when its start failed or found one.
  std::weak_ptr<usage_analytics::Sdk> core_;
};

}  // namespace kelvra::usage
