/*
 * Fills the manager's cached byte counts from one disk-space query and logs the system's error
 * code when the query fails.
 */
#include "utils/hard_disk_manager.h"

#include "utils/diag_log.h"

namespace Utils {

bool HardDiskManager::CheckFreeSpace(const std::wstring& path) {
  DiskSpace space;
  long code = 0;
  if (!QueryDiskSpace(path, space, code)) {
    DIAG_LOG(L"HardDiskManager::CheckFreeSpace FAIL code=%ld\r\n", code);
    return false;
  }
  // The three fields change only after a successful query; a failure leaves earlier values in
  // place.
  freeBytesAvailable_ = space.freeBytesAvailable;
  totalBytes_ = space.totalBytes;
  totalFreeBytes_ = space.totalFreeBytes;
  return true;
}

}  // namespace Utils
