/*
 * Takes a snapshot of the running processes and returns the ID of one whose executable file name
 * equals `name` as lstrcmpW compares them. It returns 0 when no process matches or the snapshot
 * cannot be taken.
 */
#include <windows.h>
// After windows.h:
#include <tlhelp32.h>

#include "install/find_process.h"

uint32_t FindProcessByName(const std::wstring& name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  uint32_t found = 0;
  if (Process32FirstW(snapshot, &entry)) {
    while (Process32NextW(snapshot, &entry)) {
      if (lstrcmpW(entry.szExeFile, name.c_str()) == 0) {
        found = entry.th32ProcessID;
        break;
      }
    }
  }
  CloseHandle(snapshot);
  return found;
}
