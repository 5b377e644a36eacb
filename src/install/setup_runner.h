// Runs the downloaded setup package silently and follows it: the package's
// standard output is its only result channel, and each recognised line
// becomes an event for the install job (2001 to 2004, 3000 to 3009).
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "install/install_events.h"
#include "utils/thread.h"

class CInstaller {
 public:
  struct Version {
    int major = 0, minor = 0, patch = 0;
  };

  // `packageCommand` is the package's path in double quotes.
  CInstaller(InstallCallback callback, const std::wstring& packageCommand,
             const std::wstring& folder, bool quickLaunch, bool desktopShortcut, bool admin);
  // Waits for the worker, which waits for the package.
  ~CInstaller();
  CInstaller(const CInstaller&) = delete;
  CInstaller& operator=(const CInstaller&) = delete;

  // The job's choices, set before StartSetup.
  void SetFolder(const std::wstring& folder) { folder_ = folder; }
  void SetQuickLaunch(bool on) { quickLaunch_ = on; }
  void SetDesktopShortcut(bool on) { desktopShortcut_ = on; }
  void SetAdmin(bool on) { admin_ = on; }
  void SetAuthorization(bool on) { authorization_ = on; }
  void SetLanguage(const std::wstring& language) { language_ = language; }

  // Builds the command line, waits for an earlier run's worker, and starts a
  // new worker ("ABDEF"); returns at once. Not from inside an event.
  void StartSetup();

  // The package's command line from the current choices and the InstCmd
  // setting; the folder, when there is one, is last and unquoted ("/D=").
  std::wstring BuildCommandLine() const;
  const std::wstring& CommandLine() const { return commandLine_; }

  // Takes one or more output lines (separated by "\n"): 0 to read on, 1
  // after the state "Success", 1000 after the state "Fail" or an error; a
  // later state or error in the same text decides.
  int Parse(const std::wstring& text);

  // What "InstallVersion=" reported; zeros until then.
  Version InstalledVersion() const;
  // The code page the next output lines are decoded with (0: ANSI).
  unsigned OutputCodePage() const { return codePage_; }

  static void installThreadFun(void* installer);

 private:
  void Run();
  void SetCodePage(const std::wstring& value);

  InstallCallback callback_;
  std::wstring packageCommand_;
  std::wstring folder_;
  std::wstring commandLine_;
  bool quickLaunch_;
  bool desktopShortcut_;
  std::atomic<unsigned> codePage_{0};
  std::unique_ptr<Utils::Thread> worker_;
  mutable std::mutex versionMutex_;
  Version version_;
  bool admin_;
  bool authorization_ = true;
  std::wstring language_;
};
