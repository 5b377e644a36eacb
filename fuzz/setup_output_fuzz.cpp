// The setup package's output lines, arriving in pipe-sized reads, decoded
// with the code page the package last asked for and parsed as the installer
// does while the package runs.
#include <cstddef>
#include <cstdint>

#include "install/setup_runner.h"
#include "pipe_pieces.h"
#include "utils/text_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = fuzz::ReadAsPipe(data, size);
  CInstaller installer([](int, double, const std::wstring&) {}, L"\"setup.exe\"", L"", false, false, false);
  for (const std::string& line : lines)
    installer.Parse(Utils::NarrowToWide(line, installer.OutputCodePage()));
  installer.InstalledVersion();
  return 0;
}
