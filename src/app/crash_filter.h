// The process-wide handler of unhandled crashes: reports the crash and lets
// the system's default handling end the process.
//
// The crashed thread may hold any lock (the analytics send lock, a record
// queue's lock, the heap's), so the report does not run on it: a reporter
// thread, started with the filter, makes it, and the filter waits for that
// thread at most kCrashReportWait. Whatever the report waits for, the
// process still ends. On POSIX the filter runs inside a signal handler and
// does only what is safe there (an atomic flag, a pipe, poll).
#pragma once
#include <chrono>

constexpr std::chrono::milliseconds kCrashReportWait{10000};

// The filter the system calls on the crashing thread: has the reporter
// thread report the crash and waits for it (bounded); returns 0: continue
// the search for a handler. Only the first call reports; a later one (a
// second crash meanwhile, or one in the report itself) returns at once.
long CrashFilter(void* exceptionInfo);

// Platform side: starts the reporter thread and installs CrashFilter for the
// whole process.
void InstallCrashFilter();

// The report itself: the task "崩溃退出" and the crash "崩溃", through the
// event helpers. Runs on the reporter thread.
void ReportCrash();
