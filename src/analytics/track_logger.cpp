#include "analytics/track_logger.h"

#include <filesystem>
#include <sstream>

namespace kelvra::usage {
namespace {

std::filesystem::path Utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

void NativeTrackLogger::Open(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (path == path_ && stream_.is_open()) return;
  if (stream_.is_open()) stream_.close();
  lines_ = 0;
  path_ = path;
  const std::filesystem::path file = Utf8Path(path);
  std::ofstream(file, std::ios::binary | std::ios::app);  // a missing file is created empty
  stream_.open(file, std::ios::binary | std::ios::in | std::ios::out | std::ios::app);
}

void NativeTrackLogger::Close() {
  std::lock_guard lock(mutex_);
  if (stream_.is_open()) stream_.close();
}

std::string NativeTrackLogger::ReadBack() {
  std::lock_guard lock(mutex_);
  if (!stream_.is_open()) return {};
  stream_.clear();
  stream_.seekg(0);
  std::ostringstream text;
  text << stream_.rdbuf();
  stream_.clear();
  return text.str();
}

void NativeTrackLogger::Clear() {
  std::lock_guard lock(mutex_);
  if (stream_.is_open()) stream_.close();
  lines_ = 0;
  const std::filesystem::path file = Utf8Path(path_);
  std::ofstream(file, std::ios::binary | std::ios::trunc);
  stream_.open(file, std::ios::binary | std::ios::in | std::ios::out | std::ios::app);
}

NativeTrackLogger::~NativeTrackLogger() { Close(); }

}  // namespace kelvra::usage
