// The reporter thread waits for an event; the filter sets it and waits for
// the reporter's answer with a time limit.
#include <windows.h>

#include <thread>

#include "app/crash_filter.h"

namespace {

HANDLE requestEvent = nullptr;
HANDLE doneEvent = nullptr;
LONG entered = 0;

void Reporter() {
  if (WaitForSingleObject(requestEvent, INFINITE) != WAIT_OBJECT_0) return;
  ReportCrash();
  SetEvent(doneEvent);
}

LONG WINAPI SystemCrashFilter(EXCEPTION_POINTERS* info) { return static_cast<LONG>(CrashFilter(info)); }

}  // namespace

long CrashFilter(void*) {
  if (InterlockedExchange(&entered, 1) != 0 || !requestEvent) return 0;
  SetEvent(requestEvent);
  WaitForSingleObject(doneEvent, static_cast<DWORD>(kCrashReportWait.count()));
  return 0;
}

void InstallCrashFilter() {
  if (!requestEvent) {
    requestEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    doneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool started = requestEvent && doneEvent;
    if (started) {
      try {
        std::thread(Reporter).detach();
      } catch (...) {
        started = false;
      }
    }
    if (!started) {  // no reporter, no report: the default handling alone
      if (requestEvent) CloseHandle(requestEvent);
      if (doneEvent) CloseHandle(doneEvent);
      requestEvent = doneEvent = nullptr;
    }
  }
  SetUnhandledExceptionFilter(SystemCrashFilter);
}
