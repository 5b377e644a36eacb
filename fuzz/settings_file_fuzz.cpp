// The settings file beside the executable, read into the settings record as
// the installer does before its entry function runs; then the profile
// writer's edit of the same bytes, which must read back what it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/installer_settings.h"
#include "support/test_files.h"
#include "utils/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TempFolder folder;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteBytes(folder.File(kSettingsFileName), bytes);
  InstallerSettings::ApplyDefaults();
  ReadSettingsFile(folder.File(L"KelvraInstaller.exe"));

  const std::optional<std::string> edited =
      Utils::ProfileFile::WithString(bytes, L"Install", L"Language", L"zh-CN");
  if (edited &&
      Utils::ProfileFile::Parse(*edited).GetString(L"Install", L"Language", L"", 260) != L"zh-CN")
    std::abort();
  return 0;
}
