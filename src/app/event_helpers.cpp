#include "app/event_helpers.h"

#include <mutex>

#include "analytics/qz_exception.h"
#include "app/installer_settings.h"
#include "utils/text_convert.h"

namespace {

using kelvra::usage::QzContextProperties;
using kelvra::usage::QzEvent;
using kelvra::usage::UsageTracker;
using Utils::kUtf8CodePage;
using Utils::WideToNarrow;

std::string Utf8(const std::wstring& text) { return WideToNarrow(text, kUtf8CodePage); }

// Read by worker threads while the UI thread replaces it, so it is guarded;
// never destroyed, so a thread still reporting while the process ends finds
// it intact.
struct TrackerSlot {
  std::mutex mutex;
  std::shared_ptr<UsageTracker> tracker;
};

TrackerSlot& Slot() {
  static TrackerSlot* const slot = new TrackerSlot;
  return *slot;
}

std::shared_ptr<UsageTracker> ExchangeTracker(std::shared_ptr<UsageTracker> next) {
  TrackerSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  slot.tracker.swap(next);
  return next;
}

// The tracker to report to, or null while analytics is off.
std::shared_ptr<UsageTracker> RunningTracker() {
  if (!InstallerSettings::IsEnableAppAnalytics) return nullptr;
  return CurrentTracker();
}

// "qzc_ab" for the one event kind, when the properties carry a valid "AB".
QzContextProperties ContextFor(const EventProperties& properties, QzEvent kind) {
  QzContextProperties context;
  const auto ab = properties.find(L"AB");
  if (ab == properties.end()) return context;
  try {
    const std::string value = Utf8(ab->second);
    if (QzContextProperties::isValidABValue(value)) context.setProperty(kelvra::usage::kAbPropertyName, value, {kind});
  } catch (const kelvra::usage::QzException&) {
    // A malformed group is left out; the event still goes.
  }
  return context;
}

// Runs one report; nothing it raises (not even a failed allocation) reaches
// the installer.
template <typename Report>
void Safely(Report report) {
  try {
    if (const auto tracker = RunningTracker()) report(*tracker);
  } catch (...) {
  }
}

}  // namespace

std::shared_ptr<UsageTracker> CurrentTracker() {
  TrackerSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  return slot.tracker;
}

kelvra::usage::UsageTrackerConfig TrackerConfigFromSettings() {
  kelvra::usage::UsageTrackerConfig config;
  config.appName = Utf8(InstallerSettings::AppName + InstallerSettings::DlAppNameSuffix);
  config.appVersion = Utf8(InstallerSettings::AppVersion);
  config.appStore = Utf8(InstallerSettings::InstallerFileName);
  config.dlAppId = Utf8(InstallerSettings::AppName);
  config.dlAppVersion = Utf8(InstallerSettings::DlAppVersion);
  config.serverUrl = Utf8(InstallerSettings::AnalyticsUrl);
  return config;
}

void StartAnalytics() {
  if (!InstallerSettings::IsEnableAppAnalytics) return;
  // A tracker held before ends first: its end shuts the analytics core down,
  // which must not be the core the new tracker has just started.
  ExchangeTracker(nullptr);
  ExchangeTracker(kelvra::usage::CreateUsageTracker(TrackerConfigFromSettings()));
}

void StopAnalytics() {
  // Let go outside the lock: when this was the last reference, the tracker's
  // end (state, flushes, staging) runs here without holding up readers.
  ExchangeTracker(nullptr);
}

void TrackTaskEvent(const std::wstring& name, const std::wstring& reason, float elapsedSeconds,
                    EventProperties properties) {
  Safely([&](UsageTracker& tracker) {
    kelvra::usage::QzEventTask task;
    task.name = Utf8(name);
    task.reason = Utf8(reason);
    task.elapsed = kelvra::usage::Some(elapsedSeconds);
    tracker.trackTask(task, ContextFor(properties, QzEvent::Task));
  });
}

void TrackCrashEvent(const std::wstring& description) {
  Safely([&](UsageTracker& tracker) { tracker.trackCrash(Utf8(description)); });
}

void TrackClickEvent(EventProperties properties, const std::wstring& elementName) {
  Safely([&](UsageTracker& tracker) {
    kelvra::usage::QzEventClick click;
    click.name = Utf8(elementName);
    tracker.trackClick(click, ContextFor(properties, QzEvent::Click));
  });
}

void TrackViewEvent(EventProperties properties) {
  Safely([&](UsageTracker& tracker) {
    kelvra::usage::QzEventView view;
    view.name = "安装中";
    tracker.trackView(view, ContextFor(properties, QzEvent::View));
  });
}
