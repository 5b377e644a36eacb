// The earlier version's uninstaller output, arriving in pipe-sized reads,
// decoded with the code page it last asked for and parsed line by line.
#include <cstddef>
#include <cstdint>

#include "install/uninstaller.h"
#include "pipe_pieces.h"
#include "utils/text_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = fuzz::ReadAsPipe(data, size);
  UnInstaller uninstaller([](int, double, const std::wstring&) {}, L"", L"");
  for (const std::string& line : lines)
    uninstaller.ParseOutput(Utils::NarrowToWide(line, uninstaller.OutputCodePage()));
  return 0;
}
