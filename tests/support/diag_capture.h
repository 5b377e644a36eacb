// Collects the diagnostic lines written while it lives.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class DiagCapture {
 public:
  DiagCapture();
  ~DiagCapture();
  DiagCapture(const DiagCapture&) = delete;
  DiagCapture& operator=(const DiagCapture&) = delete;

  std::vector<std::wstring> Lines() const;

 private:
  static void Observe(const wchar_t* text, void* self);
  mutable std::mutex mutex_;
  std::vector<std::wstring> lines_;
};

// A captured line taken apart:
// "<P…><T thread><time>(function)<source line>: message".
struct DiagLineParts {
  uint32_t threadId = 0;
  std::wstring function;
  std::wstring message;
};

// None when the line is not in that form.
std::optional<DiagLineParts> ParseDiagLine(const std::wstring& line);
