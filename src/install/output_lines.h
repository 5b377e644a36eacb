// Reading a child's standard output line by line while it runs. Pipe reads
// cut the output anywhere: a line, or a multi-byte character inside it, may
// come in two reads, and is put together before it is handed on. Standard
// error is read and dropped as it comes, so a child that writes much there
// never stalls on a full pipe.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Utils {
class ChildProcess;
}

// Cuts bytes into lines at "\n"; the lines keep everything else ("\r" too).
class OutputLineSplitter {
 public:
  // Appends the lines that `bytes` completes.
  void Add(std::string_view bytes, std::vector<std::string>& lines);
  // At the end of data: the last line when it had no line end.
  std::optional<std::string> Finish();

 private:
  std::string pending_;
};

// Follows a started child until it has ended and its output is read.
class ChildOutputReader {
 public:
  static constexpr size_t kBlockSize = 1024;  // bytes per read
  static constexpr uint32_t kLookMs = 100;    // longest wait before the child is looked at again

  explicit ChildOutputReader(Utils::ChildProcess& child) : child_(child) {}

  // Waits for the next lines: true with at least one line (all the lines
  // that arrived together), false once the child has ended and every line it
  // wrote has been handed out.
  bool NextLines(std::vector<std::string>& lines);

  // Reads and drops the rest of the output until the child ends.
  void DrainUntilEnd();

 private:
  void DropErrors();
  // Reads what is waiting on the output pipe, up to the first read that
  // completes a line unless `everything`: false at the pipe's end.
  bool ReadWaitingOutput(bool everything, std::vector<std::string>& lines);

  Utils::ChildProcess& child_;
  OutputLineSplitter splitter_;
  bool finished_ = false;
};
