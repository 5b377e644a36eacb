/*
 * Redirects a C stream's descriptor to a scratch file for the capture's lifetime, reads the file
 * on demand and restores the descriptor afterwards.
 */
#include "support/standard_error_capture.h"

#include <stdexcept>

#include "utils/files.h"

StreamCapture::StreamCapture(std::FILE* stream) : stream_(stream), file_(folder_.File(L"stream.txt")) {
  // Flushing first sends earlier buffered output to the original target, not to the capture.
  std::fflush(stream_);
  saved_ = TestSupport::RedirectStream(stream_, file_);
  if (saved_ < 0) throw std::runtime_error("cannot redirect the stream");
}

StreamCapture::~StreamCapture() {
  std::fflush(stream_);
  TestSupport::RestoreStream(stream_, saved_);
}

std::string StreamCapture::Text() const {
  // The flush makes buffered writes reach the file before it is read.
  std::fflush(stream_);
  return Utils::ReadFileBytes(file_).value_or(std::string());
}
