/*
 * Registers a diagnostic observer for the capture's lifetime, which appends each reported line
 * under a mutex so that Lines can copy them safely from the test thread, and splits a captured
 * line into its thread id, function and message.
 */
#include "support/diag_capture.h"

#include <exception>

#include "utils/diag_tap.h"

DiagCapture::DiagCapture() { SetDiagObserver(&DiagCapture::Observe, this); }
// Unregistering here stops the observer from being called with a pointer to a destroyed capture.
DiagCapture::~DiagCapture() { SetDiagObserver(nullptr, nullptr); }

std::vector<std::wstring> DiagCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void DiagCapture::Observe(const wchar_t* text, void* self) {
  auto* capture = static_cast<DiagCapture*>(self);
  std::lock_guard lock(capture->mutex_);
  capture->lines_.emplace_back(text);
}

std::optional<DiagLineParts> ParseDiagLine(const std::wstring& line) {
  const size_t thread = line.find(L"><T");
  // If "><T" is missing, thread + 3 wraps to 2; the npos check below still rejects the line.
  const size_t threadEnd = line.find(L'>', thread + 3);
  const size_t open = line.find(L">(", threadEnd);
  const size_t close = line.find(L")<", open);
  const size_t message = line.find(L">: ", close);
  if (thread == std::wstring::npos || threadEnd == std::wstring::npos || open == std::wstring::npos ||
      close == std::wstring::npos || message == std::wstring::npos)
    return std::nullopt;
  DiagLineParts parts;
  try {
    // For example, "<P1><T42><t>(Run)<x.cpp:7>: hi" gives 42, "Run" and "hi"; a non-numeric id
    // gives none.
    parts.threadId = static_cast<uint32_t>(std::stoul(line.substr(thread + 3, threadEnd - thread - 3)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  parts.function = line.substr(open + 2, close - open - 2);
  parts.message = line.substr(message + 3);
  return parts;
}
