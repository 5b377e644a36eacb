// What the connectivity check answers in a test: POSIX takes a reading the
// test sets; Windows always asks the system's network list.
#pragma once
#include <optional>

#include "utils/network_check.h"

// False where the reading cannot be set (Windows).
bool SetTestConnectivity(std::optional<Utils::ConnectivityReading> reading);
