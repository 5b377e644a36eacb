// Reading a child's standard output line by line while it runs. Pipe reads
// cut the output anywhere: a line, or a multi-byte character inside it, may
// come in two reads, and is put together before it is handed on. Standard
// error is read and dropped as it comes, so a child that writes much there
// never stalls on a full pipe.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Utils {
class ChildProcess;
}

// Cuts bytes into lines at "\n"; the lines keep everything else ("\r" too).
// A line keeps its first kMaxLineBytes bytes, far more than any value read
// from it, so output without line ends cannot fill the memory.
class OutputLineSplitter {
 public:
  static constexpr size_t kMaxLineBytes = 8192;

  // Appends the lines that `bytes` completes.
  void Add(std::string_view bytes, std::vector<std::string>& lines);
  // At the end of data: the last line when it had no line end.
  std::optional<std::string> Finish();

 private:
  void Keep(std::string_view part);

  std::string pending_;
};

// Starts a command line hidden with its standard handles on pipes, its input
// already at its end (a package that asks finds nobody to answer); null when
// the pipes cannot be made or the program cannot be started.
std::unique_ptr<Utils::ChildProcess> StartOutputChild(const std::wstring& commandLine);

// Follows a started child until it has ended and its output is read.
class ChildOutputReader {
 public:
  static constexpr size_t kBlockSize = 1024;  // bytes per read
  static constexpr uint32_t kLookMs = 100;    // longest wait before the child is looked at again

  explicit ChildOutputReader(Utils::ChildProcess& child) : child_(child) {}

  // Waits for the next lines: true with the lines that one read completed,
  // false once the child has ended and every line it wrote has been handed
  // out.
  bool NextLines(std::vector<std::string>& lines);

  // Reads and drops the rest of the output until the child ends.
  void DrainUntilEnd();

 private:
  // Once the child has gone, its output is whatever is left in the pipe,
  // at most a pipe's buffer; more comes only from something it started.
  static constexpr int kMaxReadsAfterEnd = 1024;

  void DropErrors();

  Utils::ChildProcess& child_;
  OutputLineSplitter splitter_;
  bool childEnded_ = false;
  int readsAfterEnd_ = 0;
  bool finished_ = false;
};
