/*
 * Turns one connectivity reading into a packed verdict and logs which test failed.
 */
#include "utils/network_check.h"

#include "utils/diag_log.h"

namespace Utils {

namespace {
constexpr uint32_t kNoConnectivity = 1;
constexpr uint32_t kNoInternet = 2;
}  // namespace

uint32_t CheckNetwork() {
  const std::optional<ConnectivityReading> reading = ReadConnectivity();
  if (!reading) return 0;  // nothing to ask: try the download anyway
  uint32_t verdict = 0;
  if (reading->flags == 0) {
    DIAG_LOG(L"GetConnectivity %d", 0);
    verdict = kNoConnectivity;
  } else if (!reading->internet) {
    DIAG_LOG(L"get_IsConnectedToInternet:%d", 0);
    verdict = kNoInternet;
  }
  // For example, flags 0x40 with no internet give 0x00020040, and flags 0 give 0x00010000.
  return (reading->flags & 0xFFFF) | (verdict << 16);
}

}  // namespace Utils
