// Collects what the program writes to its standard error (or output) stream
// while it lives: the stream's descriptor points at a scratch file meanwhile,
// so what the C runtime's stream writes is caught as the system gets it.
// Threads that may write must have finished before it goes away.
#pragma once
#include <cstdio>
#include <string>

#include "support/test_files.h"

class StreamCapture {
 public:
  explicit StreamCapture(std::FILE* stream);
  ~StreamCapture();
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;

  std::string Text() const;

 private:
  std::FILE* stream_;
  TempFolder folder_;
  std::wstring file_;
  int saved_ = -1;  // the stream's own descriptor, duplicated
};

class StandardErrorCapture : public StreamCapture {
 public:
  StandardErrorCapture() : StreamCapture(stderr) {}
};

class StandardOutputCapture : public StreamCapture {
 public:
  StandardOutputCapture() : StreamCapture(stdout) {}
};

namespace TestSupport {

// Points the stream's descriptor at `file` (created empty, written as bytes)
// and answers a duplicate of the descriptor it had; RestoreStream puts that
// back and closes it.
int RedirectStream(std::FILE* stream, const std::wstring& file);
void RestoreStream(std::FILE* stream, int saved);

}  // namespace TestSupport
