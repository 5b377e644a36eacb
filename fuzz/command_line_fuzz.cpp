// The command line: split by the Windows rules and merged into the settings
// record, as the installer does at start-up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/installer_settings.h"
#include "utils/text_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InstallerSettings::ApplyDefaults();
  ParseCommandLine(Utils::NarrowToWide(std::string(reinterpret_cast<const char*>(data), size),
                                       Utils::kUtf8CodePage));
  return 0;
}
