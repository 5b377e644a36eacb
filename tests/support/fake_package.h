// Runs of the fake package: its script and command-line record for one role,
// set through the environment the runner's child inherits.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "support/test_files.h"

// Role: L"SETUP", L"UNINSTALLER" or L"PRODUCT".
class FakeRole {
 public:
  // No script lines: the role's default behaviour.
  FakeRole(const std::wstring& role, const std::vector<std::string>& script);

  // The command lines the program recorded, one per start.
  std::vector<std::wstring> RecordedCommandLines() const;
  const TempFolder& Scratch() const { return scratch_; }

 private:
  TempFolder scratch_;
  std::wstring recordPath_;
  ScopedEnv record_;
  std::optional<ScopedEnv> script_;
};

// The fake package program built beside the test program.
std::wstring FakePackagePath();
// Its bytes padded to 12 MiB, as large as a real package is (the
// downloaders refuse anything under 1 MiB; the segmented one splits this in
// two). Bytes after the program's image do not change how it runs.
std::string FakePackageBytes();
// A copy of it at `path` (for the roles that come from its name).
void CopyFakePackage(const std::wstring& path);
// `text` in double quotes, as the job hands the package path.
std::wstring Quoted(const std::wstring& text);
