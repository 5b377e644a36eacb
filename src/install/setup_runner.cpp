/*
 * Runs the setup package on a worker thread and turns its output into events. StartSetup builds
 * the command line from the choices set before it and starts the worker, which calls Run. Run
 * starts the package through StartOutputChild, reads lines through ChildOutputReader, decodes each
 * with the current code page and hands it to Parse. Parse sends one event per recognised key and
 * returns a final result, which stops the reading; without one, how the package ended decides the
 * last event. codePage_ is atomic and version_ is guarded by versionMutex_, because both are
 * written on the worker and can be read through public getters.
 */
#include "install/setup_runner.h"

#include <cwchar>
#include <vector>

#include "utils/diag_log.h"
#include "app/installer_settings.h"
#include "install/output_lines.h"
#include "install/output_values.h"
#include "utils/child_process.h"
#include "utils/files.h"
#include "utils/text_convert.h"
#include "utils/thread_platform.h"

using install_output::TakeKey;
using install_output::TextValue;
using install_output::Trimmed;

namespace {

// These are Parse's results. kReadOn holds while no final state has been seen, and Run stops
// reading at either of the other two.
constexpr int kReadOn = 0;
constexpr int kSucceeded = 1;
constexpr int kFailed = 1000;

const wchar_t* TrueFalse(bool value) { return value ? L"true" : L"false"; }

// The job never hands an empty path, but "" around nothing is one too.
bool IsEmptyPackage(const std::wstring& command) {
  // The command is trimmed first, so a pair of quotes with spaces around it also counts as empty.
  return Trimmed(command).empty() || Trimmed(command) == L"\"\"";
}

// The package's path out of its quoted command.
std::wstring UnquotedPath(const std::wstring& command) {
  std::wstring path = Trimmed(command);
  // Quotes come off only as a pair: "\"setup.exe\"" gives setup.exe, and a path with a single
  // quote stays as it is.
  if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
  return path;
}

int StartupStyleNumber(const std::wstring& value) {
  // The value is compared after trimming, so the "\r" of a CRLF line end does not hide
  // "UserStartup".
  const std::wstring style = Trimmed(value);
  if (style == L"AutoStartup") return 1;
  if (style == L"UserStartup") return 2;
  return 0;  // "NonStartup" and anything unknown
}

// "%d.%d.%d"
bool ReadVersion(const std::wstring& text, CInstaller::Version& version) {
  const wchar_t* at = text.c_str();
  int32_t parts[3];
  // Reads three integers separated by single dots, each wrapped to 32 bits. "1.2.3" gives {1, 2,
  // 3} and "1.2" fails at the missing dot. Anything after the third number, such as a trailing
  // "\r", is ignored.
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && *at++ != L'.') return false;
    wchar_t* end = nullptr;
    const long long number = std::wcstoll(at, &end, 10);
    if (end == at) return false;
    parts[i] = install_output::WrapToInt32(number);
    at = end;
  }
  // version is written only after all three parts have been read, so a failed read leaves it as it
  // was.
  version = {parts[0], parts[1], parts[2]};
  return true;
}

}  // namespace

// authorization_ starts true and language_ starts empty until they are set; only StartSetup
// creates a worker.
CInstaller::CInstaller(InstallCallback callback, const std::wstring& packageCommand,
                       const std::wstring& folder, bool quickLaunch, bool desktopShortcut,
                       bool admin)
    : callback_(std::move(callback)),
      packageCommand_(packageCommand),
      folder_(folder),
      quickLaunch_(quickLaunch),
      desktopShortcut_(desktopShortcut),
      admin_(admin) {}

CInstaller::~CInstaller() {
  // Blocks until Run returns, and Run itself waits for the package to end.
  if (worker_) worker_->Join();
}

std::wstring CInstaller::BuildCommandLine() const {
  // For "\"s.exe\"" with admin and quick launch off, a desktop shortcut, no language or InstCmd,
  // and folder D:\App, this gives "\"s.exe\" /S -console=show -version=1.0.0 -adminact=false
  // -authorizationact=true -dsc=true -ssc=false -instdir=\"D:\App\" /D=D:\App".
  std::wstring line = packageCommand_;
  line += L" /S -console=show -version=1.0.0";
  line += L" -adminact=";
  line += TrueFalse(admin_);
  line += L" -authorizationact=";
  line += TrueFalse(authorization_);
  line += L" -dsc=";
  line += TrueFalse(desktopShortcut_);
  line += L" -ssc=";
  line += TrueFalse(quickLaunch_);
  if (!language_.empty()) line += L" -inslang=\"" + language_ + L"\"";
  // InstCmd is added before the folder part, so nothing ever follows "/D=".
  if (!InstallerSettings::InstCmd.empty()) line += L" " + InstallerSettings::InstCmd;
  if (!folder_.empty()) {
    line += L" -instdir=\"" + folder_ + L"\"";
    line += L" /D=" + folder_;  // the package takes the rest of the line as the folder
  }
  return line;
}

void CInstaller::StartSetup() {
  if (worker_) {
    // A thread joining itself would never return, so a call made from an event on the worker does
    // nothing.
    if (worker_->Id() == Utils::thread_platform::CurrentThreadId()) {
      DIAG_LOG(L"StartSetup from its own worker is ignored\r\n");
      return;
    }
    // The caller blocks here until an earlier run's package has ended and its worker has returned.
    worker_->Join();
    worker_.reset();
  }
  // The line is fixed before the worker exists, so setter calls made afterwards do not change a
  // running package's line.
  commandLine_ = BuildCommandLine();
  worker_ = std::make_unique<Utils::Thread>(this, L"ABDEF", &CInstaller::installThreadFun);
  if (worker_->Id() == Utils::Thread::kNoId) {
    // This event comes on the caller's thread, not on a worker.
    callback_(IST_CODE_FAIL, 2.0, L"");  // no thread to run the package on
    return;
  }
  worker_->Resume();
}

void CInstaller::installThreadFun(void* installer) { static_cast<CInstaller*>(installer)->Run(); }

void CInstaller::Run() {
  // START is sent before any check, so every run begins with it.
  callback_(IST_CODE_START, 0, L"");
  if (IsEmptyPackage(packageCommand_)) {
    // The value 1.0 marks a missing package; the value 2.0 below marks one that could not be
    // started.
    callback_(IST_CODE_FAIL, 1.0, L"");
    return;
  }
  callback_(IST_CODE_PROGRESS, 0, L"");
  // This call gets the bare path, without the quotes that the command line needs.
  Utils::AllowToRun(UnquotedPath(packageCommand_));
  const std::unique_ptr<Utils::ChildProcess> child = StartOutputChild(commandLine_);
  if (!child) {
    callback_(IST_CODE_FAIL, 2.0, L"");
    return;
  }

  // Lines are decoded one by one, so an "Encode=" line applies from the
  // next line on.
  ChildOutputReader reader(*child);
  std::vector<std::string> lines;
  int result = kReadOn;
  // A batch of lines is always parsed to its end, even after a final state. A later final state in
  // the same batch replaces the earlier result, and the loop ends before the next read.
  while (result == kReadOn && reader.NextLines(lines))
    for (const std::string& line : lines)
      if (const int lineResult = Parse(Utils::NarrowToWide(line, codePage_))) result = lineResult;
  // Decided: the rest is read and dropped, so the package never blocks on a
  // full pipe while it finishes.
  if (result != kReadOn) reader.DrainUntilEnd();
  // The package is waited for in every case, so Run, and with it the destructor's Join, returns
  // only after the package has ended.
  child->Wait();
  // Parse has already sent the final event.
  if (result != kReadOn) return;
  // A package that ends without a final state has succeeded, whatever it
  // returned; one that crashed has not, and may have left half an install.
  if (child->EndedByCrash()) {
    // The exit code is logged as 0 when none can be read.
    DIAG_LOG(L"the setup package crashed: exit code %lu\r\n",
             static_cast<unsigned long>(child->ExitCode().value_or(0)));
    callback_(IST_CODE_FAIL, kSetupCrashedValue, L"");
  } else {
    callback_(IST_CODE_SUCCESS, 1.0, L"");  // ended without a final state
  }
}

int CInstaller::Parse(const std::wstring& text) {
  int result = kReadOn;
  size_t start = 0;
  // Each "\n"-separated part is matched against the keys in turn; the last part runs to the end of
  // the text because substr with npos takes everything that is left. For
  // "Progress=40\nState=Success" this sends PROGRESS 40, then SUCCESS, and returns 1.
  for (;;) {
    const size_t end = text.find(L'\n', start);
    const std::wstring line = text.substr(start, end - start);
    std::wstring rest;
    if (TakeKey(line, L"Progress=", rest)) {
      // A value without a number, such as "Progress=abc", sends no event.
      if (const auto progress = install_output::NumberValue(rest))
        callback_(IST_CODE_PROGRESS, *progress, L"");
    } else if (TakeKey(line, L"InstPath=", rest)) {
      callback_(RESULT_INST_PATH, 0, TextValue(rest));
    } else if (TakeKey(line, L"State=", rest)) {
      // The value is trimmed so that "Success\r" from a CRLF line still matches. A state other
      // than Success or Fail sends nothing.
      const std::wstring state = Trimmed(TextValue(rest));
      if (state == L"Success") {
        callback_(IST_CODE_SUCCESS, 0, L"");
        result = kSucceeded;
      } else if (state == L"Fail") {
        callback_(IST_CODE_FAIL, 0, L"安装包安装失败");
        result = kFailed;
      }
    } else if (TakeKey(line, L"InstallVersion=", rest)) {
      Version version;
      if (ReadVersion(TextValue(rest), version)) {
        // The lock is needed because InstalledVersion reads version_ from another thread.
        std::lock_guard lock(versionMutex_);
        version_ = version;
      }
    } else if (TakeKey(line, L"ExePath=", rest)) {
      const std::wstring path = TextValue(rest);
      DIAG_LOG(L"ExePath: %ls", path.c_str());
      callback_(RESULT_EXE_PATH, 0, path);
    } else if (TakeKey(line, L"StartExe=", rest)) {
      // ExePath= and StartExe= both report RESULT_EXE_PATH; only ExePath= is also logged.
      callback_(RESULT_EXE_PATH, 0, TextValue(rest));
    } else if (TakeKey(line, L"UninstExePath=", rest) || TakeKey(line, L"UninstExe=", rest)) {
      callback_(RESULT_UNINST_EXE_PATH, 0, TextValue(rest));
    } else if (TakeKey(line, L"UninstEp=", rest)) {
      callback_(RESULT_UNINST_EP, 0, TextValue(rest));
    } else if (TakeKey(line, L"Error=", rest)) {
      // An error ends the reading just as a failed state does, with value 1000 and the package's
      // own text.
      callback_(IST_CODE_FAIL, 1000, TextValue(rest));
      result = kFailed;
    } else if (TakeKey(line, L"TopShowDetention=", rest)) {
      if (const auto number = install_output::IntegerValue(rest))
        callback_(RESULT_TOP_SHOW_DETENTION, static_cast<uint32_t>(*number), L"");
    } else if (TakeKey(line, L"FinsihCloseDetention=", rest)) {
      if (const auto number = install_output::IntegerValue(rest))
        callback_(RESULT_FINISH_CLOSE_DETENTION, static_cast<uint32_t>(*number), L"");
    } else if (TakeKey(line, L"StartUrl=", rest)) {
      callback_(RESULT_START_URL, 0, TextValue(rest));
    } else if (TakeKey(line, L"StartupStyle=", rest)) {
      // The style travels in the event's value: 1 for AutoStartup, 2 for UserStartup, 0 for
      // anything else.
      callback_(RESULT_STARTUP_STYLE, StartupStyleNumber(TextValue(rest)), L"");
    } else if (TakeKey(line, L"Encode=", rest)) {
      // The new code page applies from the next line Run decodes; this text has already been
      // decoded.
      SetCodePage(TextValue(rest));
    } else if (TakeKey(line, L"Message=", rest)) {
      callback_(RESULT_MESSAGE, 0, TextValue(rest));
    }
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return result;
}

void CInstaller::SetCodePage(const std::wstring& value) {
  const std::wstring name = Trimmed(value);
  // "Encode=UTF8" selects UTF-8, and a plain number such as "Encode=123" selects that code page.
  // Anything else, an empty value included, leaves ANSI.
  unsigned codePage = Utils::kAnsiCodePage;
  if (name == L"UTF8") {
    codePage = Utils::kUtf8CodePage;
  } else if (const auto number = install_output::CodePageNumber(name)) {
    codePage = *number;
  }
  // A code page this system cannot decode would turn every later line,
  // "Error=" lines too, into nothing.
  codePage_ = Utils::IsCodePageAvailable(codePage) ? codePage : Utils::kAnsiCodePage;
}

CInstaller::Version CInstaller::InstalledVersion() const {
  // Returns a copy taken under the lock, so a caller never sees a version that the worker has only
  // partly written.
  std::lock_guard lock(versionMutex_);
  return version_;
}
