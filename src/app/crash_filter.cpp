/*
 * Reports an unhandled crash as a task event, then a crash event.
 */
#include "app/crash_filter.h"

#include "app/event_helpers.h"

void ReportCrash() {
  TrackTaskEvent(L"崩溃退出", L"", 0.0f, {{L"AB", L"IN"}});
  TrackCrashEvent(L"崩溃");
}
