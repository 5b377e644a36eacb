// The tracker's log object. Its file is created (empty) and kept open; the
// tracker writes nothing into it. Its presence is what lets the facade print
// its "Failed to …" lines.
#pragma once
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

namespace kelvra::usage {

class TrackLogger {
 public:
  virtual ~TrackLogger() = default;
  // The file's contents so far.
  virtual std::string ReadBack() = 0;
  virtual void Clear() = 0;
};

class NativeTrackLogger : public TrackLogger {
 public:
  // Opens `path` (UTF-8) for reading and appending, creating it when
  // missing; the path it already has changes nothing.
  void Open(const std::string& path);
  void Close();
  std::string ReadBack() override;
  void Clear() override;
  ~NativeTrackLogger() override;

 private:
  std::mutex mutex_;
  std::string path_;
  std::FILE* file_ = nullptr;  // opened for reading and appending
  size_t lines_ = 0;
};

}  // namespace kelvra::usage
