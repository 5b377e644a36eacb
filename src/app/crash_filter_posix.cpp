// The POSIX counterpart of an unhandled exception is a fatal signal. The
// handler asks the reporter thread through a pipe, waits for its answer on
// another pipe with poll (all three calls are safe in a signal handler),
// then restores the default action and raises the signal again.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "app/crash_filter.h"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

int requestPipe[2] = {-1, -1};
int donePipe[2] = {-1, -1};
std::atomic<bool> entered{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler's flag must not lock");

void Reporter() {
  char byte;
  ssize_t count;
  do {
    count = read(requestPipe[0], &byte, 1);
  } while (count < 0 && errno == EINTR);
  if (count != 1) return;
  ReportCrash();
  (void)!write(donePipe[1], &byte, 1);
}

long long NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Everything here and in CrashFilter is async-signal-safe; all that
// allocates or locks runs on the reporter thread.
void OnFatalSignal(int signalNumber) {
  CrashFilter(nullptr);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
  raise(signalNumber);
}

}  // namespace

long CrashFilter(void*) {
  if (entered.exchange(true) || requestPipe[1] < 0) return 0;
  const char byte = 1;
  if (write(requestPipe[1], &byte, 1) != 1) return 0;
  const long long deadline = NowMilliseconds() + kCrashReportWait.count();
  for (;;) {
    const long long left = deadline - NowMilliseconds();
    if (left <= 0) return 0;
    pollfd done{donePipe[0], POLLIN, 0};
    const int ready = poll(&done, 1, static_cast<int>(left));
    if (ready > 0 || (ready < 0 && errno != EINTR)) return 0;
  }
}

void InstallCrashFilter() {
  if (requestPipe[0] < 0) {
    if (pipe2(requestPipe, O_CLOEXEC) != 0) return;
    const auto closePipes = [] {
      for (int* ends : {requestPipe, donePipe})
        for (int i = 0; i < 2; ++i) {
          if (ends[i] >= 0) close(ends[i]);
          ends[i] = -1;
        }
    };
    if (pipe2(donePipe, O_CLOEXEC) != 0) {
      closePipes();
      return;
    }
    try {
      std::thread(Reporter).detach();
    } catch (...) {
      // No reporter, no report: the default handling alone, and a later call
      // tries again rather than wait on a reporter that never came.
      closePipes();
      return;
    }
  }
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kFatalSignals) sigaction(signalNumber, &action, nullptr);
}
