#include "app/event_helpers.h"

#include <condition_variable>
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

// The process-wide tracker. Helpers on any thread report to it while the UI
// thread may stop it: a helper counts itself in under the lock and out when
// its report returns, and a stop takes the tracker out, then waits until no
// helper is inside, so the tracker always ends on the stopping thread (before
// libcurl is cleaned up) and a helper that comes later finds none. Never
// destroyed, so a thread still reporting while the process ends finds it
// intact.
struct TrackerSlot {
  std::mutex mutex;
  std::condition_variable left;
  std::shared_ptr<UsageTracker> tracker;
  int inside = 0;  // helper calls holding the tracker
};

TrackerSlot& Slot() {
  static TrackerSlot* const slot = new TrackerSlot;
  return *slot;
}

// Holds the tracker for one helper call; empty while analytics is off or no
// tracker runs.
class TrackerUse {
 public:
  TrackerUse() {
    if (!InstallerSettings::IsEnableAppAnalytics) return;
    TrackerSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    tracker_ = slot.tracker.get();
    if (tracker_) ++slot.inside;
  }
  ~TrackerUse() {
    if (!tracker_) return;
    TrackerSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    if (--slot.inside == 0) slot.left.notify_all();
  }
  TrackerUse(const TrackerUse&) = delete;
  TrackerUse& operator=(const TrackerUse&) = delete;

  UsageTracker* get() const { return tracker_; }

 private:
  UsageTracker* tracker_ = nullptr;
};

// Takes the tracker out and waits for the helpers still using it; the
// caller then holds the only reference.
std::shared_ptr<UsageTracker> WithdrawTracker() {
  TrackerSlot& slot = Slot();
  std::unique_lock lock(slot.mutex);
  std::shared_ptr<UsageTracker> tracker = std::move(slot.tracker);
  slot.tracker.reset();
  slot.left.wait(lock, [&] { return slot.inside == 0; });
  return tracker;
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
    const TrackerUse use;
    if (UsageTracker* const tracker = use.get()) report(*tracker);
  } catch (...) {
  }
}

}  // namespace

std::weak_ptr<UsageTracker> CurrentTracker() {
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
  try {
    // A tracker held before ends first, so the new one starts the analytics
    // core afresh rather than joining one that is about to shut down.
    StopAnalytics();
    std::shared_ptr<UsageTracker> tracker = kelvra::usage::CreateUsageTracker(TrackerConfigFromSettings());
    TrackerSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.tracker = std::move(tracker);
  } catch (...) {
    // No tracker: the helpers do nothing.
  }
}

void StopAnalytics() {
  std::shared_ptr<UsageTracker> tracker = WithdrawTracker();
  // The tracker's end (state, flushes, staging) runs here, outside the lock.
  tracker.reset();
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
