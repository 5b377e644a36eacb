/*
 * Runs the child with CreateProcessW, using three anonymous pipes as its standard handles. Both
 * ends of each pipe start out inheritable. StartProcess clears inheritance on this process's ends,
 * starts the child hidden with inheritance on, and then closes the child's ends here. Native owns
 * every handle and closes whatever is left in its destructor. The process handle, set only by a
 * successful start, is checked first by every read, write and wait. Non-waiting reads and
 * WaitForOutput peek the pipes with PeekNamedPipe, and a peek or read that fails marks that pipe
 * as ended.
 */
#include <windows.h>

#include <algorithm>

#include "utils/child_process.h"

namespace Utils {

namespace {

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

void CloseIfOpen(HANDLE& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

// Both ends inheritable; the parent's end is made private before the start.
void CreateInheritablePipe(Pipe& pipe) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
  if (!CreatePipe(&pipe.read, &pipe.write, &attributes, 0)) {
    CloseIfOpen(pipe.read);
    CloseIfOpen(pipe.write);
    throw Exception();
  }
}

size_t ReadPipe(HANDLE pipe, void* buffer, size_t size) {
  if (!pipe || size == 0) return 0;
  DWORD read = 0;
  // ReadFile takes a DWORD count, so a larger request reads at most 0x7FFFFFFF bytes per call and
  // the caller reads again.
  const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 0x7FFFFFFF));
  // A broken pipe is the end of data: every writer has closed its end.
  if (!ReadFile(pipe, buffer, chunk, &read, nullptr)) return 0;
  return read;
}

// Reads only what is already there; none at the end of data (a broken pipe).
std::optional<size_t> ReadPipeNow(HANDLE pipe, void* buffer, size_t size, bool& ended) {
  if (!pipe || ended) return std::nullopt;
  DWORD waiting = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr)) {
    // Once ended, later calls return nullopt at once without touching the pipe.
    ended = true;
    return std::nullopt;
  }
  // 0 means nothing waiting yet, which callers can tell apart from nullopt, the end of data.
  if (waiting == 0 || size == 0) return 0;
  DWORD read = 0;
  // Reading no more than is waiting keeps ReadFile from blocking: with 10 bytes waiting and a
  // 4096-byte buffer, 10 are read.
  const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, waiting));
  if (!ReadFile(pipe, buffer, chunk, &read, nullptr)) {
    ended = true;
    return std::nullopt;
  }
  return read;
}

// Whether a read would find data or the end of data now.
bool HasSomething(HANDLE pipe, bool ended) {
  if (!pipe || ended) return false;
  DWORD waiting = 0;
  // A failed peek also counts, because a read would report the end of data at once.
  return !PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) || waiting > 0;
}

}  // namespace

struct ChildProcess::Native {
  Pipe error;
  Pipe output;
  Pipe input;
  PROCESS_INFORMATION process{};
  bool outputEnded = false;  // the non-waiting reads saw the end of data
  bool errorEnded = false;

  ~Native() {
    CloseIfOpen(process.hThread);
    CloseIfOpen(process.hProcess);
    for (Pipe* pipe : {&error, &output, &input}) {
      CloseIfOpen(pipe->read);
      CloseIfOpen(pipe->write);
    }
  }
};

ChildProcess::ChildProcess() : native_(std::make_unique<Native>()) {
  // A pipe that fails leaves the earlier ones to Native's destructor.
  CreateInheritablePipe(native_->error);
  CreateInheritablePipe(native_->output);
  CreateInheritablePipe(native_->input);
}

ChildProcess::~ChildProcess() = default;

void ChildProcess::StartProcess() {
  Native& n = *native_;
  // Only one start per object, and it needs the child's ends still open; input.write may already
  // have been closed by CloseInput.
  if (n.process.hProcess || !n.output.write || !n.error.write || !n.input.read) throw Exception();
  // Without this the child would inherit this process's ends too, for example the input's write
  // end, and then its standard input could never reach the end of data.
  if (!SetHandleInformation(n.output.read, HANDLE_FLAG_INHERIT, 0) ||
      !SetHandleInformation(n.error.read, HANDLE_FLAG_INHERIT, 0) ||
      (n.input.write && !SetHandleInformation(n.input.write, HANDLE_FLAG_INHERIT, 0)))
    throw Exception();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = n.input.read;
  startup.hStdOutput = n.output.write;
  startup.hStdError = n.error.write;
  PROCESS_INFORMATION process{};
  // bInheritHandles is TRUE so the child receives the inheritable ends named in startup.
  if (!CreateProcessW(nullptr, commandLine_, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process))
    throw Exception();
  // n.process is set only after success, so a failed start leaves every method behaving as if
  // nothing was started.
  n.process = process;
  // Only the child holds these now, so its exit ends the data on our side.
  CloseIfOpen(n.output.write);
  CloseIfOpen(n.error.write);
  CloseIfOpen(n.input.read);
}

size_t ChildProcess::ReadOutput(void* buffer, size_t size) {
  return native_->process.hProcess ? ReadPipe(native_->output.read, buffer, size) : 0;
}

size_t ChildProcess::ReadError(void* buffer, size_t size) {
  return native_->process.hProcess ? ReadPipe(native_->error.read, buffer, size) : 0;
}

std::optional<size_t> ChildProcess::ReadOutputNow(void* buffer, size_t size) {
  Native& n = *native_;
  if (!n.process.hProcess) return std::nullopt;
  return ReadPipeNow(n.output.read, buffer, size, n.outputEnded);
}

std::optional<size_t> ChildProcess::ReadErrorNow(void* buffer, size_t size) {
  Native& n = *native_;
  if (!n.process.hProcess) return std::nullopt;
  return ReadPipeNow(n.error.read, buffer, size, n.errorEnded);
}

void ChildProcess::WaitForOutput(uint32_t timeoutMs) {
  Native& n = *native_;
  if (!n.process.hProcess) return;
  constexpr DWORD kLookMs = 2;
  // Elapsed time is an unsigned difference, which stays correct when the tick count wraps.
  const DWORD start = GetTickCount();
  for (;;) {
    if (HasSomething(n.output.read, n.outputEnded) || HasSomething(n.error.read, n.errorEnded))
      return;
    const DWORD spent = GetTickCount() - start;
    if (spent >= timeoutMs) return;
    // Each wait on the process lasts at most 2 ms, so the pipes are peeked again shortly after.
    // For example, a 5 ms timeout waits 2, 2 and then 1 ms.
    if (WaitForSingleObject(n.process.hProcess, std::min<DWORD>(kLookMs, timeoutMs - spent)) ==
        WAIT_OBJECT_0)
      return;
  }
}

bool ChildProcess::WriteInput(const void* data, size_t size) {
  const HANDLE pipe = native_->input.write;
  if (!native_->process.hProcess || !pipe) return false;
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 0x7FFFFFFF));
    // The write fails, for example, once the child has closed its end.
    if (!WriteFile(pipe, bytes, chunk, &written, nullptr)) return false;
    bytes += written;
    // A partial write advances the pointer, and the loop writes the rest.
    size -= written;
  }
  return true;
}

void ChildProcess::CloseInput() { CloseIfOpen(native_->input.write); }

// Returns 0 before the start, since process is zero-initialised.
uint32_t ChildProcess::ProcessId() const { return native_->process.dwProcessId; }

bool ChildProcess::IsRunning() {
  const HANDLE process = native_->process.hProcess;
  // A zero wait that times out means the child still runs.
  return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

bool ChildProcess::Wait(uint32_t timeoutMs) {
  const HANDLE process = native_->process.hProcess;
  // Any result other than a timeout counts as ended, including a failed wait.
  return !process || WaitForSingleObject(process, timeoutMs) != WAIT_TIMEOUT;
}

std::optional<uint32_t> ChildProcess::ExitCode() {
  const HANDLE process = native_->process.hProcess;
  DWORD code = 0;
  // The process must be signalled first, because GetExitCodeProcess also succeeds for a process
  // that is still running.
  if (!process || WaitForSingleObject(process, 0) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process, &code))
    return std::nullopt;
  return code;
}

bool ChildProcess::EndedByCrash() {
  const std::optional<uint32_t> code = ExitCode();
  if (!code) return false;
  constexpr uint32_t kBreakpoint = 0x80000003u, kCppException = 0xE06D7363u;
  // 0xC0000005 masks to 0xC0000000 and counts as a crash; -1 (0xFFFFFFFF) masks to 0xF0000000 and
  // 3 matches neither, so neither counts.
  return (*code & 0xF0000000u) == 0xC0000000u || *code == kBreakpoint || *code == kCppException;
}

}  // namespace Utils
