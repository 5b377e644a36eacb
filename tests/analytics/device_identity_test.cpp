/*
 * Tests the device identity helpers. OsVersionText turns Windows version numbers and bitness into
 * short names, and UserAgent embeds that name. NewDeviceId formats a GUID taken from a GUID
 * source, and falls back to a random version-4 style id when the source keeps refusing. The
 * version reader is replaced through SetWindowsVersionReaderForTesting and restored with an empty
 * reader right after each use.
 */
#include "analytics/device_identity.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace kelvra::usage;
using Utils::GuidFields;
using Utils::WindowsVersionNumbers;

TEST(DeviceIdentity, OsVersionNames) {
  struct Case {
    WindowsVersionNumbers numbers;
    bool is64;
    const char* name;
  };
  // When the first field is false the read failed, so the other numbers are ignored and the result
  // is "XP-". The fifth field set on 5.2.3790 selects the R2 name. An unknown major version is
  // printed as dotted numbers.
  const Case cases[] = {
      {{false, 10, 0, 19045}, true, "XP-"},  // nothing could be read
      {{true, 4, 0, 1381}, false, "XP-"},
      {{true, 5, 0, 2195}, false, "2K"},
      {{true, 5, 1, 2600}, true, "XP"},
      {{true, 5, 2, 3790}, true, "XP64"},
      {{true, 5, 2, 3790, true}, false, "Server 2003 R2"},
      {{true, 5, 2, 3790}, false, "Server 2003"},
      {{true, 5, 3, 0}, false, "XP+"},
      {{true, 6, 0, 6002}, true, "Vista64"},
      {{true, 6, 0, 6002}, false, "Vista"},
      {{true, 6, 1, 7601}, true, "7"},
      {{true, 6, 1, 7601}, false, "7-32"},
      {{true, 6, 2, 9200}, false, "8-32"},
      {{true, 6, 3, 9600}, true, "8.1"},
      {{true, 6, 4, 0}, false, "8.1+"},
      {{true, 10, 0, 19045}, true, "10"},
      {{true, 10, 0, 21999}, false, "10"},
      {{true, 10, 0, 22621}, true, "11"},
      {{true, 10, 1, 0}, true, "11+"},
      {{true, 7, 2, 345}, true, "7.2.345"},
  };
  // The streamed text names the failing case by its numbers and bitness.
  for (const Case& c : cases)
    EXPECT_EQ(OsVersionText(c.numbers, c.is64), c.name)
        << c.numbers.major << "." << c.numbers.minor << "." << c.numbers.build << (c.is64 ? " 64" : " 32");
}

TEST(DeviceIdentity, UserAgentNamesTheSystem) {
  Utils::SetWindowsVersionReaderForTesting([] { return WindowsVersionNumbers{true, 10, 0, 19045}; });
  const std::string agent = UserAgent();
  // Restored before asserting, so a failed expectation cannot leave the fake reader in place.
  Utils::SetWindowsVersionReaderForTesting({});
  // The bitness comes from the real system, not from the faked version numbers.
  EXPECT_EQ(agent, std::string("Mozilla/5.0(Windows 10; Win") + (Utils::Is64BitWindows() ? "64;)" : "32;)"));
}

TEST(DeviceIdentity, DeviceIdFromTheSecondGuidTheSystemGives) {
  int requests = 0;
  // Expected text: Data1, Data2 and Data3 in upper-case hex, then the first two Data4 bytes, then
  // the last six.
  const GuidFields guid{0x0123ABCD, 0x4567, 0x89EF, {0x0A, 0xBC, 0xDE, 0xF0, 0x12, 0x34, 0x56, 0x78}};
  // The first answer is discarded; then three refusals before a GUID.
  const std::string id = NewDeviceId([&]() -> std::optional<GuidFields> {
    ++requests;
    // The first answer is thrown away whatever it holds, here an all-default value.
    if (requests == 1) return GuidFields{};
    if (requests <= 4) return std::nullopt;
    return guid;
  });
  EXPECT_EQ(id, "0123ABCD-4567-89EF-0ABC-DEF012345678");
  // 5 calls: 1 discarded, 3 refused, 1 used.
  EXPECT_EQ(requests, 5);

  // The system's own GUIDs: upper-case, 36 characters, never the same twice.
  const std::regex shape("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  // The overload without arguments uses the system's own GUID source.
  const std::string first = NewDeviceId(), second = NewDeviceId();
  EXPECT_TRUE(std::regex_match(first, shape)) << first;
  EXPECT_NE(first, second);
}

TEST(DeviceIdentity, WithoutGuidsTheIdComesFromTheMersenneTwister) {
  int requests = 0;
  const std::string id = NewDeviceId([&]() -> std::optional<GuidFields> {
    ++requests;
    return std::nullopt;
  });
  // The source is asked at most ten times after the discarded call before the fallback is used.
  EXPECT_EQ(requests, 11);  // one discarded, then ten refused
  // Version-4 shape: the fourth group starts with 4, the fifth with 8, 9, a or b.
  const std::regex shape("[0-9a-f]{2,16}-[0-9a-f]{1,8}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{3,24}");
  EXPECT_TRUE(std::regex_match(id, shape)) << id;
  // Two fallback ids differ, so the fallback is not a constant.
  EXPECT_NE(FallbackDeviceId(), id);
}

}  // namespace
