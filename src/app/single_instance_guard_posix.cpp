// The lock file lives in the user's private folder, where no other user can
// create it first; it is opened without following a link and taken only when
// it is a file of this user's.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "app/single_instance_guard.h"
#include "utils/private_folder.h"
#include "utils/text_convert.h"

bool SingleInstanceGuard::Take() {
  const std::wstring folder = Utils::UserPrivateFolder();
  if (folder.empty()) return false;
  const std::string path = Utils::WideToNarrow(folder + name_ + L".lock", Utils::kUtf8CodePage);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
      flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  handle_ = reinterpret_cast<void*>(static_cast<intptr_t>(fd) + 1);
  return true;
}

void SingleInstanceGuard::Release() {
  if (!handle_) return;
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(handle_) - 1);
  flock(fd, LOCK_UN);
  close(fd);
  handle_ = nullptr;
}
