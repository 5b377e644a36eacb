// Runs the earlier version's uninstaller silently from its copy in the work
// folder and turns its output lines into events 5002 to 5005. With a process
// name to wait for, the worker first waits until no process of that name
// runs (checking every 100 ms), so the uninstaller never starts under a
// running product and the wait never holds the window.
#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "install/install_events.h"
#include "utils/thread.h"

class UnInstaller {
 public:
  // `folder` is the earlier installation's folder; `waitForProcess` an
  // executable file name, or empty for no wait.
  UnInstaller(InstallCallback callback, const std::wstring& copyPath, const std::wstring& folder,
              const std::wstring& waitForProcess = {});
  // Ends a wait that is still going on (no event follows), then waits for
  // the worker, which waits for a started uninstaller.
  ~UnInstaller();
  UnInstaller(const UnInstaller&) = delete;
  UnInstaller& operator=(const UnInstaller&) = delete;

  // Builds the command line and starts the worker ("UnInstaller").
  void Start();
  // Ends the wait for the product; a started uninstaller runs on.
  void Stop();

  // The program path quoted, the folder last and unquoted after "_?=", which
  // takes the rest of the line; empty when the line would not fit 1024
  // characters.
  std::wstring BuildCommandLine() const;

  // Takes one output line: true when it reported a state or an error.
  bool ParseOutput(const std::wstring& line);
  unsigned OutputCodePage() const { return codePage_; }

  static void uninstallThreadFun(void* uninstaller);

 private:
  static constexpr int kWaitStepMs = 100;

  void Run();
  // False when Stop came first.
  bool WaitForProcessToEnd();

  InstallCallback callback_;
  std::wstring copyPath_;
  std::wstring folder_;
  std::wstring waitForProcess_;
  std::wstring commandLine_;
  std::atomic<unsigned> codePage_{0};
  std::unique_ptr<Utils::Thread> worker_;

  std::mutex stopMutex_;
  std::condition_variable stopChanged_;
  bool stopping_ = false;
};
