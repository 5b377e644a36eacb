// The Windows version as the system reports it, read the way the installer
// reads it and checked against two other sources: ntdll's RtlGetVersion and
// the registry. Every other test injects numbers.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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

// Windows 10 and later keep major and minor as numbers of their own (their
// "CurrentVersion" text stays "6.3"); earlier systems only as that text.
Reference FromRegistry() {
  constexpr wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  const auto text = [&](const wchar_t* name) {
    wchar_t value[64] = {};
    DWORD size = sizeof value;
    return RegGetValueW(HKEY_LOCAL_MACHINE, kKey, name, RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS
               ? std::wstring(value)
               : std::wstring();
  };
  Reference reference;
  DWORD size = sizeof(DWORD);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"CurrentMajorVersionNumber", RRF_RT_REG_DWORD, nullptr,
                   &reference.major, &size) == ERROR_SUCCESS) {
    size = sizeof(DWORD);
    RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"CurrentMinorVersionNumber", RRF_RT_REG_DWORD, nullptr,
                 &reference.minor, &size);
  } else {
    const std::wstring version = text(L"CurrentVersion");
    wchar_t* end = nullptr;
    reference.major = static_cast<DWORD>(wcstoul(version.c_str(), &end, 10));
    if (*end == L'.') reference.minor = static_cast<DWORD>(wcstoul(end + 1, nullptr, 10));
  }
  reference.build = static_cast<DWORD>(wcstoul(text(L"CurrentBuildNumber").c_str(), nullptr, 10));
  return reference;
}

TEST(PlatformInfoWin32, RealVersionIsReadAndNamedAsTheSystemReportsIt) {
  Utils::SetWindowsVersionReaderForTesting(nullptr);
  const Reference rtl = FromRtlGetVersion();
  // Wine reports Windows 7 or later; the XP route is for 5.x and unknown.
  ASSERT_GE(rtl.major, 6u);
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
