/*
 * Passes the test's reading straight to the connectivity check and reports success.
 */
#include "support/connectivity.h"

bool SetTestConnectivity(std::optional<Utils::ConnectivityReading> reading) {
  Utils::SetConnectivityReading(reading);
  return true;
}
