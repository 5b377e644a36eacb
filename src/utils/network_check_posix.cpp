// POSIX has no Network List Manager: the check reads as connected unless a
// test has set what the system would report.
#include <mutex>

#include "utils/network_check.h"

namespace Utils {

namespace {

std::mutex& Guard() {
  static std::mutex mutex;
  return mutex;
}

std::optional<ConnectivityReading>& Reading() {
  static std::optional<ConnectivityReading> reading;
  return reading;
}

}  // namespace

std::optional<ConnectivityReading> ReadConnectivity() {
  std::lock_guard lock(Guard());
  return Reading();
}

void SetConnectivityReading(std::optional<ConnectivityReading> reading) {
  std::lock_guard lock(Guard());
  Reading() = reading;
}

}  // namespace Utils
