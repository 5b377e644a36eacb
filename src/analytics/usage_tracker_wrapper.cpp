/*
 * Runs each track operation of an inner tracker inside a catch-all, so that no exception reaches
 * the caller. When the inner tracker has a logger, a caught failure is written to standard output
 * as "Failed to <operation>". Each public operation wraps its call in a lambda that captures the
 * arguments by reference and hands it to Guarded, which runs it at once. setLocale and
 * getPrimaryDistinctId bypass Guarded.
 */
#include "analytics/usage_tracker_wrapper.h"

#include <string>

#include "utils/standard_streams.h"

namespace kelvra::usage {

// Takes ownership of the tracker, which may be null.
UsageTrackerWrapper::UsageTrackerWrapper(std::unique_ptr<UsageTracker> tracker) : tracker_(std::move(tracker)) {}

// Runs `operation` on the inner tracker synchronously, so the lambdas' references to the caller's
// arguments stay valid for the whole call.
template <typename Operation>
void UsageTrackerWrapper::Guarded(const char* name, Operation operation) {
  // Without a tracker there is nothing to call, and nothing is reported.
  if (!tracker_) return;
  try {
    operation(*tracker_);
  } catch (...) {
    // The message is printed only when the inner tracker has a logger. For trackClick it reads
    // "Failed to trackClick" followed by a newline.
    if (tracker_->getLogger()) Utils::WriteStandardOutput(std::string("Failed to ") + name + "\n");
  }
}

void UsageTrackerWrapper::trackActivity(const QzContextProperties& context) {
  Guarded("trackActivity", [&](UsageTracker& t) { t.trackActivity(context); });
}

void UsageTrackerWrapper::trackLaunch(const QzContextProperties& context) {
  Guarded("trackLaunch", [&](UsageTracker& t) { t.trackLaunch(context); });
}

void UsageTrackerWrapper::trackLogin(const QzUser& user, bool success, const std::string& reason,
                                     const QzContextProperties& context) {
  Guarded("trackLogin", [&](UsageTracker& t) { t.trackLogin(user, success, reason, context); });
}

void UsageTrackerWrapper::trackClick(const QzEventClick& event, const QzContextProperties& context) {
  Guarded("trackClick", [&](UsageTracker& t) { t.trackClick(event, context); });
}

void UsageTrackerWrapper::trackView(const QzEventView& event, const QzContextProperties& context) {
  Guarded("trackView", [&](UsageTracker& t) { t.trackView(event, context); });
}

void UsageTrackerWrapper::trackCashier(const QzEventCashier& event, const QzContextProperties& context) {
  Guarded("trackCashier", [&](UsageTracker& t) { t.trackCashier(event, context); });
}

void UsageTrackerWrapper::trackShare(const QzEventShare& event, const QzContextProperties& context) {
  Guarded("trackShare", [&](UsageTracker& t) { t.trackShare(event, context); });
}

void UsageTrackerWrapper::trackTask(const QzEventTask& event, const QzContextProperties& context) {
  Guarded("trackTask", [&](UsageTracker& t) { t.trackTask(event, context); });
}

void UsageTrackerWrapper::trackFile(const QzEventFile& event, const QzContextProperties& context) {
  Guarded("trackFile", [&](UsageTracker& t) { t.trackFile(event, context); });
}

void UsageTrackerWrapper::trackOrder(const QzEventOrder& event, const QzContextProperties& context) {
  Guarded("trackOrder", [&](UsageTracker& t) { t.trackOrder(event, context); });
}

void UsageTrackerWrapper::trackPayment(const QzEventPayment& event, const QzContextProperties& context) {
  Guarded("trackPayment", [&](UsageTracker& t) { t.trackPayment(event, context); });
}

void UsageTrackerWrapper::trackUninstall(const std::string& reason, const QzContextProperties& context) {
  Guarded("trackUninstall", [&](UsageTracker& t) { t.trackUninstall(reason, context); });
}

void UsageTrackerWrapper::trackCrash(const std::string& reason) {
  Guarded("trackCrash", [&](UsageTracker& t) { t.trackCrash(reason); });
}

void UsageTrackerWrapper::trackUpdate(const QzEventUpdate& event, const QzContextProperties& context) {
  Guarded("trackUpdate", [&](UsageTracker& t) { t.trackUpdate(event, context); });
}

void UsageTrackerWrapper::trackAppOpenNotification(const AppOpenNotification* notification,
                                                   const QzContextProperties& context) {
  Guarded("trackAppOpenNotification", [&](UsageTracker& t) { t.trackAppOpenNotification(notification, context); });
}

void UsageTrackerWrapper::setLocale(const std::string& locale) {
  // Not guarded, so an exception from the inner tracker reaches the caller.
  if (tracker_) tracker_->setLocale(locale);
}

std::string UsageTrackerWrapper::getPrimaryDistinctId() {
  return tracker_ ? tracker_->getPrimaryDistinctId() : std::string();
}

TrackLogger* UsageTrackerWrapper::getLogger() { return nullptr; }

}  // namespace kelvra::usage
