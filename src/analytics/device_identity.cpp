/*
 * Makes the device id, the Windows version text and the user agent string. NewDeviceId formats a
 * GUID from the given source. When the source yields none, it uses FallbackDeviceId, which draws
 * from one process-wide Mersenne Twister behind a mutex.
 */
#include "analytics/device_identity.h"

#include <cstdio>
#include <mutex>
#include <random>

namespace kelvra::usage {
namespace {

constexpr int kGuidAttempts = 10;

// Fixed-width upper-case hex: 32 digits and 4 dashes make 36 characters, which fit in 40 with the
// terminator.
std::string GuidText(const Utils::GuidFields& g) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                static_cast<unsigned>(g.data1), static_cast<unsigned>(g.data2), static_cast<unsigned>(g.data3),
                g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return text;
}

}  // namespace

std::string FallbackDeviceId() {
  // One generator per process with the standard default seed, never destroyed.
  static std::mutex* const mutex = new std::mutex;
  static std::mt19937* const generator = new std::mt19937;
  std::lock_guard lock(*mutex);
  std::uniform_int_distribution<unsigned> draws(0, 2147483646);
  const auto draw = [&] { return draws(*generator); };
  // Each id takes eight draws, always in the same order.
  const unsigned a = draw(), b = draw(), c = draw();
  // d becomes the low 12 bits with 0x4000 set, so it falls in 0x4000 to 0x4FFF; e falls in 0x8000
  // to 0xBFFE.
  const unsigned d = (draw() & 0xFFF) | 0x4000;
  const unsigned e = draw() % 0x3FFF + 0x8000;
  const unsigned f = draw(), g = draw(), h = draw();
  char text[96];
  std::snprintf(text, sizeof text, "%x%x-%x-%x-%x-%x%x%x", a, b, c, d, e, f, g, h);
  return text;
}

std::string NewDeviceId(const GuidSource& requestGuid) {
  requestGuid();  // the first answer is not used
  for (int attempt = 0; attempt < kGuidAttempts; ++attempt)
    if (const std::optional<Utils::GuidFields> guid = requestGuid()) return GuidText(*guid);
  return FallbackDeviceId();
}

std::string OsVersionText(const Utils::WindowsVersionNumbers& v, bool is64Bit) {
  if (!v.ntdllLoaded || v.major < 5) return "XP-";
  // Known major and minor pairs map to names, and many depend on the bitness: for example, 6.1
  // gives "7" on 64-bit and "7-32" otherwise.
  switch (v.major) {
    case 5:
      if (v.minor == 0) return "2K";
      if (v.minor == 1) return "XP";
      if (v.minor == 2) return is64Bit ? "XP64" : v.serverR2 ? "Server 2003 R2" : "Server 2003";
      return "XP+";
    case 6:
      if (v.minor == 0) return is64Bit ? "Vista64" : "Vista";
      if (v.minor == 1) return is64Bit ? "7" : "7-32";
      if (v.minor == 2) return is64Bit ? "8" : "8-32";
      if (v.minor == 3) return "8.1";
      return "8.1+";
    case 10:
      // Version 10.0 covers two names and is split by build: 19045 gives "10", while 22000 and
      // above give "11".
      if (v.minor == 0) return v.build < 22000 ? "10" : "11";
      return "11+";
    default:
      // Any other major is written as its numbers; for example, major 12, minor 1 and build 3 give
      // "12.1.3".
      return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build);
  }
}

std::string OsVersion() { return OsVersionText(Utils::CurrentWindowsVersionNumbers(), Utils::Is64BitWindows()); }

std::string UserAgent() {
  // For example, "Mozilla/5.0(Windows 11; Win64;)" on a 64-bit system at 10.0 with build 22000 or
  // later.
  return std::string("Mozilla/5.0(") + kOsName + " " + OsVersion() + "; Win" +
         (Utils::Is64BitWindows() ? "64;)" : "32;)");
}

}  // namespace kelvra::usage
