// Whether the computer reaches the internet, as the system's network list
// reports it, before a download and when a failure is described.
#pragma once
#include <cstdint>
#include <optional>

namespace Utils {

// Low 16 bits: the connectivity flags reported (0 when none). High 16 bits:
// 0 connected, or the system could not be asked; 1 no connectivity at all;
// 2 some connectivity but not to the internet. Windows: the caller has
// initialised COM. POSIX has no such service and answers 0, unless a test
// set a reading.
uint32_t CheckNetwork();

// What the system reports: its connectivity flags, and whether it counts
// itself connected to the internet (false when that could not be read).
struct ConnectivityReading {
  uint32_t flags = 0;
  bool internet = false;
};

// Platform side: none when the Network List Manager cannot be created.
std::optional<ConnectivityReading> ReadConnectivity();

// POSIX only, for tests: the reading ReadConnectivity gives from now on;
// none restores "cannot be asked".
void SetConnectivityReading(std::optional<ConnectivityReading> reading);

}  // namespace Utils
