#include <dirent.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "install/find_process.h"
#include "utils/text_convert.h"

namespace {

std::string LastPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The executable's file name, or the first argument's when the executable
// link cannot be read (another user's process, a kernel thread).
std::string ExecutableName(const std::string& processFolder) {
  char target[PATH_MAX];
  const ssize_t length = readlink((processFolder + "/exe").c_str(), target, sizeof target - 1);
  if (length > 0) {
    std::string path(target, static_cast<size_t>(length));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
      path.resize(path.size() - deleted.size());
    return LastPart(path);
  }
  std::ifstream in(processFolder + "/cmdline", std::ios::binary);
  std::string first;
  std::getline(in, first, '\0');
  return LastPart(first);
}

}  // namespace

uint32_t FindProcessByName(const std::wstring& name) {
  const std::string wanted = Utils::WideToNarrow(name, Utils::kUtf8CodePage);
  if (wanted.empty()) return 0;
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  uint32_t found = 0;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(entry->d_name, &end, 10);
    if (id == 0 || *end != '\0') continue;
    if (ExecutableName(std::string("/proc/") + entry->d_name) == wanted) {
      found = static_cast<uint32_t>(id);
      break;
    }
  }
  closedir(proc);
  return found;
}
