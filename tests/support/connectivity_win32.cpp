/*
 * Ignores the reading and returns false, since it cannot be set here.
 */
#include "support/connectivity.h"

bool SetTestConnectivity(std::optional<Utils::ConnectivityReading>) { return false; }
