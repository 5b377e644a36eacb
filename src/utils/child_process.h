// A child process whose standard input, output and error are anonymous pipes
// held by this object, as the setup package and the uninstaller are run.
// Making the pipes and starting the process throw Utils::Exception.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "utils/exception.h"

namespace Utils {

class ChildProcess {
 public:
  // The command line is copied into a buffer of this many wide characters,
  // the last one for the terminator; a longer line is refused.
  static constexpr size_t kCommandLineBufferSize = 1024;
  static constexpr uint32_t kWaitForever = 0xFFFFFFFF;

  // Creates the error, output and input pipes.
  ChildProcess();
  // Closes what is still open. A child that still runs is left running, as
  // Windows does when its handles are closed.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the command line hidden, its standard handles on the pipes; only
  // once per object. Throws when the line does not fit or the start fails.
  void Start(const std::wstring& commandLine);

  // Reads what the child wrote to its standard output (or error): the count
  // of bytes read, 0 at the end of data (the child and everything it started
  // closed the pipe) or when nothing was started.
  size_t ReadOutput(void* buffer, size_t size);
  size_t ReadError(void* buffer, size_t size);
  // The same without waiting: the count of bytes the child has already
  // written (0 when nothing is waiting), none at the end of data or when
  // nothing was started.
  std::optional<size_t> ReadOutputNow(void* buffer, size_t size);
  std::optional<size_t> ReadErrorNow(void* buffer, size_t size);
  // Waits until the output or the error pipe has something to read (data or
  // its end) or `timeoutMs` passes. POSIX waits on the pipes themselves, which
  // end with the child unless something it started holds them; Windows has no
  // wait for an anonymous pipe, looks every few milliseconds and also returns
  // when the child ends.
  void WaitForOutput(uint32_t timeoutMs);
  // Writes to the child's standard input; false when it can no longer be
  // written. CloseInput lets the child read the end of data.
  bool WriteInput(const void* data, size_t size);
  void CloseInput();

  bool IsRunning();
  // The system's id of the started process, 0 before the start.
  uint32_t ProcessId() const;
  // True when no child runs any more, false when `timeoutMs` passed first.
  bool Wait(uint32_t timeoutMs = kWaitForever);
  // The exit code once the child has ended.
  std::optional<uint32_t> ExitCode();
  // True once the child has ended through a fault it did not handle: an
  // exception status on Windows (0xC0000000 to 0xCFFFFFFF, a breakpoint, or
  // the status an MSVC program's uncaught C++ exception ends with), a signal
  // on POSIX. A program that returns a number of its own, even a negative
  // one, did not crash; nor, on Windows, one that ends through the C run
  // time's abort (code 3, which any program may also return).
  bool EndedByCrash();

 private:
  struct Native;  // the platform's pipe ends and process

  void StartProcess();  // platform: starts commandLine_

  wchar_t commandLine_[kCommandLineBufferSize] = {};  // the system may change it
  std::unique_ptr<Native> native_;
};

}  // namespace Utils
