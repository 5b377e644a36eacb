/*
 * Points a stream's descriptor at a file and back: RedirectStream keeps a duplicate of the
 * descriptor, puts the opened file in its place and returns the duplicate (or -1); RestoreStream
 * restores and closes it.
 */
#include <fcntl.h>
#include <unistd.h>

#include "support/standard_error_capture.h"
#include "utils/text_convert.h"

namespace TestSupport {

int RedirectStream(std::FILE* stream, const std::wstring& file) {
  const int target = open(Utils::WideToNarrow(file, Utils::kUtf8CodePage).c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (target < 0) return -1;
  const int saved = dup(fileno(stream));
  if (saved < 0 || dup2(target, fileno(stream)) < 0) {
    if (saved >= 0) close(saved);
    close(target);
    return -1;
  }
  close(target);
  return saved;
}

void RestoreStream(std::FILE* stream, int saved) {
  dup2(saved, fileno(stream));
  close(saved);
}

}  // namespace TestSupport
