#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "utils/files.h"
#include "utils/private_folder.h"
#include "utils/text_convert.h"

namespace Utils {
namespace {

// Checked with lstat: a link is never taken, whatever it points to.
bool IsPrivate(const std::string& folder) {
  struct stat info {};
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

std::wstring WithSeparator(const std::string& folder) {
  return NarrowToWide(folder, kUtf8CodePage) + L"/";
}

}  // namespace

std::wstring UserPrivateFolder() {
  // Inherited by a program started with more rights (sudo -E), the runtime
  // folder is another user's: then it is not ours and not taken.
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  std::string runtime = value ? value : "";
  while (runtime.size() > 1 && runtime.back() == '/') runtime.pop_back();
  if (!runtime.empty() && runtime.front() == '/' && IsPrivate(runtime)) return WithSeparator(runtime);
  const std::wstring temp = SystemTempFolder();
  if (temp.empty()) return {};
  const std::string folder = WideToNarrow(temp, kUtf8CodePage) + "kelvra-" + std::to_string(geteuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivate(folder) ? WithSeparator(folder) : std::wstring();
}

}  // namespace Utils
