// Collects what is written to std::cerr (or std::cout) while it lives.
// Threads that may write must have finished before it goes away.
#pragma once
#include <iostream>
#include <sstream>
#include <string>

class StreamCapture {
 public:
  explicit StreamCapture(std::ostream& stream) : stream_(stream), previous_(stream.rdbuf(captured_.rdbuf())) {}
  ~StreamCapture() { stream_.rdbuf(previous_); }
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;

  std::string Text() const { return captured_.str(); }

 private:
  std::ostream& stream_;
  std::ostringstream captured_;
  std::streambuf* previous_;
};

class StandardErrorCapture : public StreamCapture {
 public:
  StandardErrorCapture() : StreamCapture(std::cerr) {}
};

class StandardOutputCapture : public StreamCapture {
 public:
  StandardOutputCapture() : StreamCapture(std::cout) {}
};
