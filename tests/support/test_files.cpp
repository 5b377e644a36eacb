#include "support/test_files.h"

#include <atomic>
#include <chrono>
#include <fstream>

#include "utils/text_convert.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = fs::temp_directory_path() /
          ("kelvra-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

// Joined as text: a name in another script need not pass the C library's
// narrow encoding, which may not hold it.
std::wstring TempFolder::File(const std::wstring& name) const {
  return path_.wstring() + static_cast<wchar_t>(fs::path::preferred_separator) + name;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
