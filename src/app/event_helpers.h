// How installer code reports analytics events, from any thread. Each helper
// does nothing while analytics is off or no tracker runs, and never waits
// for sending.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "analytics/usage_tracker.h"

// Every call site passes {"AB", "IN"}; "AB" is the only key looked at: a
// valid value becomes the event's "qzc_ab".
using EventProperties = std::map<std::wstring, std::wstring>;

void TrackTaskEvent(const std::wstring& name, const std::wstring& reason, float elapsedSeconds,
                    EventProperties properties);
void TrackCrashEvent(const std::wstring& description);
void TrackClickEvent(EventProperties properties, const std::wstring& elementName);
void TrackViewEvent(EventProperties properties);

// Starts the tracker from the settings when analytics is on (ending one
// held before); nothing it meets escapes. StopAnalytics takes the tracker
// away from the helpers, waits for the helper calls still using it and ends
// it on the calling thread, which delivers or stages what is queued; helper
// calls after it do nothing.
void StartAnalytics();
void StopAnalytics();

// The process-wide tracker as a weak reference (empty when none is held);
// for tests, which must not keep it alive beyond a stop.
std::weak_ptr<kelvra::usage::UsageTracker> CurrentTracker();

// The configuration StartAnalytics builds from the settings.
kelvra::usage::UsageTrackerConfig TrackerConfigFromSettings();
