/*
 * Reads the Windows version from ntdll, makes GUIDs through COM and tells whether the system is
 * 64-bit; the functions share no state.
 */
#include <windows.h>

#include "utils/platform_info.h"

namespace Utils {

WindowsVersionNumbers ReadWindowsVersionNumbers() {
  WindowsVersionNumbers numbers;
  // The FreeLibrary below balances this load; when the load fails, the default numbers come back
  // with ntdllLoaded false.
  HMODULE ntdll = LoadLibraryW(L"ntdll.dll");
  if (!ntdll) return numbers;
  numbers.ntdllLoaded = true;
  using GetNumbers = void(WINAPI*)(DWORD*, DWORD*, DWORD*);
  if (auto get = reinterpret_cast<GetNumbers>(
          reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetNtVersionNumbers")))) {
    DWORD major = 0, minor = 0, build = 0;
    get(&major, &minor, &build);
    numbers.major = major;
    numbers.minor = minor;
    // Only the low 16 bits are kept as the build: 0xF0004A65 becomes 0x4A65.
    numbers.build = build & 0xFFFF;
  }
  // Read even when RtlGetNtVersionNumbers is absent, in which case the three numbers keep their
  // defaults.
  numbers.serverR2 = GetSystemMetrics(SM_SERVERR2) != 0;
  FreeLibrary(ntdll);
  return numbers;
}

// A failed request gives default-constructed fields rather than none.
GuidFields CreateSystemGuid() { return RequestSystemGuid().value_or(GuidFields{}); }

std::optional<GuidFields> RequestSystemGuid() {
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid))) return std::nullopt;
  GuidFields fields;
  fields.data1 = guid.Data1;
  fields.data2 = guid.Data2;
  fields.data3 = guid.Data3;
  for (int i = 0; i < 8; ++i) fields.data4[i] = guid.Data4[i];
  return fields;
}

bool Is64BitWindows() {
  // A 64-bit process only runs on 64-bit Windows; the emulation question below
  // answers false for it, so it is asked only by a 32-bit build.
  if constexpr (sizeof(void*) == 8) return true;
  using IsWow64 = BOOL(WINAPI*)(HANDLE, BOOL*);
  if (auto isWow64 = reinterpret_cast<IsWow64>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")))) {
    BOOL wow64 = FALSE;
    if (isWow64(GetCurrentProcess(), &wow64)) return wow64 != FALSE;
  }
  // Reached when IsWow64Process is absent or fails; the native architecture then decides.
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
         info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

}  // namespace Utils
