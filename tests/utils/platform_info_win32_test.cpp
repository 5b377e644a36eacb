// The Windows version as the system reports it, read the way the installer
// reads it and checked against two other sources: ntdll's RtlGetVersion and
// the registry. Every other test injects numbers.
#include <windows.h>

#include <gtest/gtest.h>

#include "analytics/device_identity.h"
#include "app/installer_settings.h"
#include "utils/platform_info.h"

namespace {

struct Reference {
  DWORD major = 0, minor = 0, build = 0;
};

Reference FromRtlGetVersion() {
  using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto get = reinterpret_cast<GetVersion>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!get || get(&info) != 0) return {};
  return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

// Windows 10 and later keep the numbers as values of their own; the build is
// text.
Reference FromRegistry() {
  constexpr wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  Reference reference;
  DWORD size = sizeof(DWORD);
  RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"CurrentMajorVersionNumber", RRF_RT_REG_DWORD, nullptr,
               &reference.major, &size);
  size = sizeof(DWORD);
  RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"CurrentMinorVersionNumber", RRF_RT_REG_DWORD, nullptr,
               &reference.minor, &size);
  wchar_t build[32] = {};
  size = sizeof build;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"CurrentBuildNumber", RRF_RT_REG_SZ, nullptr, build, &size) ==
      ERROR_SUCCESS)
    reference.build = static_cast<DWORD>(wcstoul(build, nullptr, 10));
  return reference;
}

TEST(PlatformInfoWin32, RealVersionIsReadAndNamedAsTheSystemReportsIt) {
  Utils::SetWindowsVersionReaderForTesting(nullptr);
  const Reference rtl = FromRtlGetVersion();
  ASSERT_GE(rtl.major, 10u) << "Wine reports Windows 10 or later";
  const Reference registry = FromRegistry();
  EXPECT_EQ(registry.major, rtl.major);
  EXPECT_EQ(registry.minor, rtl.minor);
  EXPECT_EQ(registry.build, rtl.build);

  const Utils::WindowsVersionNumbers read = Utils::ReadWindowsVersionNumbers();
  EXPECT_TRUE(read.ntdllLoaded);
  EXPECT_EQ(read.major, rtl.major);
  EXPECT_EQ(read.minor, rtl.minor);
  EXPECT_EQ(read.build, rtl.build & 0xFFFF);

  std::wstring product, version;
  Utils::GetWindowsVersionName(product, version);
  EXPECT_EQ(product, L"Windows");
  EXPECT_EQ(version, Utils::WindowsVersionName({true, rtl.major, rtl.minor, rtl.build & 0xFFFF, false}));
  // What a broken reading would give every user: the XP download route.
  EXPECT_EQ(version.find(L"XP"), std::wstring::npos) << version;
  EXPECT_EQ(RouteSelector(L"http://127.0.0.1/${ROUTE}/375"), L"http://127.0.0.1/download_silent/375");
  EXPECT_EQ(kelvra::usage::OsVersion(),
            kelvra::usage::OsVersionText({true, rtl.major, rtl.minor, rtl.build & 0xFFFF, false}, true));
  EXPECT_EQ(kelvra::usage::OsVersion().find("XP"), std::string::npos);
}

}  // namespace
