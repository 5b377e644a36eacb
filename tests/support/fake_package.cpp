/*
 * Sets up a fake package role through environment variables that point at scratch files, reads
 * back the command lines the program recorded, and supplies the fake package's path, its padded
 * bytes, copies of it and quoted paths.
 */
#include "support/fake_package.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/program_runner.h"
#include "utils/files.h"
#include "utils/text_convert.h"

FakeRole::FakeRole(const std::wstring& role, const std::vector<std::string>& script)
    : recordPath_(scratch_.File(L"record.txt")),
      record_(L"KELVRA_FAKE_" + role + L"_RECORD", recordPath_) {
  if (script.empty()) {
    // With no script lines, the script variable is given no value rather than an empty file.
    script_.emplace(L"KELVRA_FAKE_" + role + L"_SCRIPT", std::nullopt);
    return;
  }
  const std::wstring scriptPath = scratch_.File(L"script.txt");
  std::string bytes;
  // Every line, the last included, ends in a newline.
  for (const std::string& line : script) bytes += line + "\n";
  WriteBytes(scriptPath, bytes);
  script_.emplace(L"KELVRA_FAKE_" + role + L"_SCRIPT", scriptPath);
}

std::vector<std::wstring> FakeRole::RecordedCommandLines() const {
  std::vector<std::wstring> lines;
  const auto bytes = Utils::ReadFileBytes(recordPath_);
  if (!bytes) return lines;
  const std::wstring text = Utils::NarrowToWide(*bytes, Utils::kUtf8CodePage);
  size_t start = 0;
  // Only lines ended by '\n' are taken, so trailing text without one is dropped; a missing record
  // file gives an empty list.
  for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::wstring FakePackagePath() { return BesideTestProgram(L"FakePackage"); }

std::string FakePackageBytes() {
  std::string bytes = Utils::ReadFileBytes(FakePackagePath()).value_or("");
  // 12 << 20 is 12582912; larger files keep their size, and a missing file gives that many zero
  // bytes.
  bytes.resize(std::max<size_t>(bytes.size(), 12u << 20), '\0');
  return bytes;
}

void CopyFakePackage(const std::wstring& path) {
  ASSERT_TRUE(Utils::CopyFileReplacing(FakePackagePath(), path))
      << Utils::WideToNarrow(path, 65001);
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }
