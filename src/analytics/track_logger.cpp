/*
 * Keeps one log file open for reading and appending behind a mutex. Open, Close, ReadBack and
 * Clear each take the lock.
 */
#include "analytics/track_logger.h"

#include "utils/files.h"
#include "utils/text_convert.h"

namespace kelvra::usage {
namespace {

// Reading anywhere, writing at the end; a missing file is created empty.
std::FILE* OpenForReadAndAppend(const std::string& utf8Path) {
  return Utils::OpenFileStream(Utils::NarrowToWide(utf8Path, Utils::kUtf8CodePage), L"ab+");
}

}  // namespace

void NativeTrackLogger::Open(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (path == path_ && file_) return;
  if (file_) std::fclose(file_);
  lines_ = 0;
  path_ = path;
  file_ = OpenForReadAndAppend(path);
}

void NativeTrackLogger::Close() {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

std::string NativeTrackLogger::ReadBack() {
  std::lock_guard lock(mutex_);
  if (!file_) return {};
  std::string text;
  // The seek only affects reading; in append mode, writes still land at the end.
  if (std::fseek(file_, 0, SEEK_SET) != 0) return text;
  char block[4096];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file_)) > 0) text.append(block, got);
  // Clears the end-of-file flag so the stream stays usable for later reads.
  std::clearerr(file_);
  return text;
}

void NativeTrackLogger::Clear() {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  lines_ = 0;
  // Truncates the file by reopening it with "wb", then reopens it for reading and appending as
  // Open does.
  if (std::FILE* emptied = Utils::OpenFileStream(Utils::NarrowToWide(path_, Utils::kUtf8CodePage), L"wb"))
    std::fclose(emptied);
  file_ = OpenForReadAndAppend(path_);
}

NativeTrackLogger::~NativeTrackLogger() { Close(); }

}  // namespace kelvra::usage
