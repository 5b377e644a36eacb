// The facts that identify this machine in every event: a device id made once
// and kept in the state file, the platform name and version, the user agent.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "utils/platform_info.h"

namespace kelvra::usage {

using GuidSource = std::function<std::optional<Utils::GuidFields>()>;

// A GUID as "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X". The first
// answer is discarded; the second is asked for up to 10 times while it
// fails; without one the id comes from the process's Mersenne Twister.
std::string NewDeviceId(const GuidSource& requestGuid = Utils::RequestSystemGuid);
// The Mersenne Twister form, lower-case and shaped like a version 4 UUID.
std::string FallbackDeviceId();

inline constexpr char kOsName[] = "Windows";

// "$os_version" for the given numbers.
std::string OsVersionText(const Utils::WindowsVersionNumbers& numbers, bool is64Bit);
// ... for this system.
std::string OsVersion();

// "Mozilla/5.0(Windows <version>; Win64;)" (Win32 on 32-bit systems).
std::string UserAgent();

}  // namespace kelvra::usage
