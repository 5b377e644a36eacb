/*
 * Runs a copied uninstaller on a worker thread and turns its output lines into events. Start
 * builds the command line and starts the worker. When a process name was given, Run first waits
 * until no such process runs or Stop is called. It then starts the copy through StartOutputChild
 * and feeds each decoded line to ParseOutput until the output ends. Stop and the wait share
 * stopping_ under stopMutex_; a Stop before or during the wait ends Run without any event.
 */
#include "install/uninstaller.h"

#include <chrono>
#include <vector>

#include "install/find_process.h"
#include "install/output_lines.h"
#include "install/output_values.h"
#include "utils/child_process.h"
#include "utils/files.h"
#include "utils/session_info.h"
#include "utils/text_convert.h"

using install_output::TakeKey;
using install_output::TextValue;
using install_output::Trimmed;

namespace {

const wchar_t* TrueFalse(bool value) { return value ? L"true" : L"false"; }

bool ConsoleUserIsAdmin() {
  std::wstring user;
  // Returns false when the console user's name cannot be found.
  return Utils::GetConsoleUserName(user) && Utils::IsUserAdmin(user);
}

}  // namespace

UnInstaller::UnInstaller(InstallCallback callback, const std::wstring& copyPath,
                         const std::wstring& folder, const std::wstring& waitForProcess)
    : callback_(std::move(callback)),
      copyPath_(copyPath),
      folder_(folder),
      waitForProcess_(waitForProcess) {}

UnInstaller::~UnInstaller() {
  Stop();
  if (worker_) worker_->Join();
}

void UnInstaller::Stop() {
  std::lock_guard lock(stopMutex_);
  stopping_ = true;
  stopChanged_.notify_all();
}

std::wstring UnInstaller::BuildCommandLine() const {
  // A path with a space in it (a user folder "John Smith") would otherwise
  // start a different program.
  std::wstring line = L"\"" + copyPath_ + L"\"";
  line += L" /S -adminact=";
  line += TrueFalse(ConsoleUserIsAdmin());
  line += L" -authorizationact=";
  line += TrueFalse(Utils::IsProcessAdmin());
  // For copy u.exe and folder C:\Program Files\App, the line ends with "-console=show
  // _?=C:\Program Files\App", with the folder unquoted.
  line += L" -console=show _?=" + folder_;
  // Cut short, the folder would name some other folder.
  if (line.size() >= 1024) return {};
  return line;
}

void UnInstaller::Start() {
  // A second call does nothing, so Start makes at most one worker.
  if (worker_) return;
  commandLine_ = BuildCommandLine();
  worker_ = std::make_unique<Utils::Thread>(this, L"UnInstaller", &UnInstaller::uninstallThreadFun);
  if (worker_->Id() == Utils::Thread::kNoId) {
    // This event comes on Start's caller's thread, not on a worker.
    callback_(UNIST_CODE_FAIL, 2.0, L"");  // no thread to run it on
    return;
  }
  worker_->Resume();
}

void UnInstaller::uninstallThreadFun(void* uninstaller) {
  static_cast<UnInstaller*>(uninstaller)->Run();
}

bool UnInstaller::WaitForProcessToEnd() {
  std::unique_lock lock(stopMutex_);
  for (;;) {
    if (stopping_) return false;
    // The process search runs without the lock, so Stop never waits for a snapshot; stopping_ is
    // checked again once the search is done.
    lock.unlock();
    const bool running = FindProcessByName(waitForProcess_) != 0;
    lock.lock();
    if (!running) return !stopping_;
    // Sleeps 100 ms between searches, or less when Stop notifies, because the predicate then ends
    // the wait at once.
    stopChanged_.wait_for(lock, std::chrono::milliseconds(kWaitStepMs),
                          [this] { return stopping_; });
  }
}

void UnInstaller::Run() {
  // If Stop came during the wait, Run returns without sending an event.
  if (!waitForProcess_.empty() && !WaitForProcessToEnd()) return;
  // An empty copy path means the copy failed.
  if (copyPath_.empty() || !Utils::FileExists(copyPath_)) {
    callback_(UNIST_CODE_FAIL, 1.0, L"可执行卸载文件不存在");
    return;
  }
  callback_(UNIST_CODE_PROGRESS, 0.0, L"");
  const std::unique_ptr<Utils::ChildProcess> child =
      commandLine_.empty() ? nullptr : StartOutputChild(commandLine_);
  if (!child) {
    callback_(UNIST_CODE_FAIL, 2.0, L"");
    return;
  }

  ChildOutputReader reader(*child);
  std::vector<std::string> lines;
  bool reported = false;
  // Every line is read until the output ends; a state or error line only records that a final
  // event was sent.
  while (reader.NextLines(lines))
    for (const std::string& line : lines)
      if (ParseOutput(Utils::NarrowToWide(line, codePage_))) reported = true;
  child->Wait();
  // SUCCESS 1.0 is sent only when no line reported a state or an error; how the child ended is not
  // checked.
  if (!reported) callback_(UNIST_CODE_SUCCESS, 1.0, L"");
}

bool UnInstaller::ParseOutput(const std::wstring& line) {
  std::wstring rest;
  if (TakeKey(line, L"Progress=", rest)) {
    if (const auto progress = install_output::NumberValue(rest))
      callback_(UNIST_CODE_PROGRESS, *progress, L"");
  } else if (TakeKey(line, L"Error=", rest)) {
    callback_(UNIST_CODE_ERROR, 0.0, TextValue(rest));
    return true;
  } else if (TakeKey(line, L"State=", rest)) {
    // A state other than Success or Fail sends nothing and returns false.
    const std::wstring state = Trimmed(TextValue(rest));
    if (state == L"Success") {
      callback_(UNIST_CODE_SUCCESS, 0.0, L"");
      return true;
    }
    if (state == L"Fail") {
      callback_(UNIST_CODE_ERROR, 0.0, L"安装包卸载失败");
      return true;
    }
  } else if (TakeKey(line, L"Encode=", rest)) {
    // Only UTF8 is recognised here; any other value, a number included, switches back to ANSI.
    codePage_ = Trimmed(TextValue(rest)) == L"UTF8" ? Utils::kUtf8CodePage : Utils::kAnsiCodePage;
  }
  return false;
}
