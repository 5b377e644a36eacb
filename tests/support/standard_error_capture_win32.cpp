#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "support/standard_error_capture.h"

namespace TestSupport {

// Binary, so the stream's line ends reach the file as written: the
// descriptor takes over the mode of the one duplicated onto it.
int RedirectStream(std::FILE* stream, const std::wstring& file) {
  const int target = _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (target < 0) return -1;
  const int saved = _dup(_fileno(stream));
  if (saved < 0 || _dup2(target, _fileno(stream)) < 0) {
    if (saved >= 0) _close(saved);
    _close(target);
    return -1;
  }
  _close(target);
  return saved;
}

void RestoreStream(std::FILE* stream, int saved) {
  _dup2(saved, _fileno(stream));
  _close(saved);
}

}  // namespace TestSupport
