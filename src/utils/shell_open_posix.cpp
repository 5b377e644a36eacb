// The program is started by a short-lived intermediate child, so it is
// nobody's child here and leaves no zombie behind.
#include <errno.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "utils/shell_open.h"
#include "utils/text_convert.h"

namespace Utils {

bool ShellOpen(const std::wstring& target, const std::wstring& folder, ShellShow) {
  const std::string path = WideToNarrow(target, kUtf8CodePage);
  const std::string where = WideToNarrow(folder, kUtf8CodePage);
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0)
    return false;
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  const pid_t middle = fork();
  if (middle < 0) return false;
  if (middle == 0) {
    // Only async-signal-safe calls from here on.
    setsid();
    if (fork() == 0) {
      if (!where.empty() && chdir(where.c_str()) != 0) _exit(127);
      execv(path.c_str(), argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  pid_t waited;
  do waited = waitpid(middle, &status, 0);
  while (waited < 0 && errno == EINTR);
  return waited == middle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace Utils
