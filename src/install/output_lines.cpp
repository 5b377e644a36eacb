#include "install/output_lines.h"

#include "utils/child_process.h"

void OutputLineSplitter::Add(std::string_view bytes, std::vector<std::string>& lines) {
  for (;;) {
    const size_t end = bytes.find('\n');
    if (end == std::string_view::npos) break;
    pending_.append(bytes.substr(0, end));
    lines.push_back(std::move(pending_));
    pending_.clear();
    bytes.remove_prefix(end + 1);
  }
  pending_.append(bytes);
}

std::optional<std::string> OutputLineSplitter::Finish() {
  if (pending_.empty()) return std::nullopt;
  std::string last = std::move(pending_);
  pending_.clear();
  return last;
}

void ChildOutputReader::DropErrors() {
  char block[4096];
  while (const auto count = child_.ReadErrorNow(block, sizeof block))
    if (*count == 0) break;
}

bool ChildOutputReader::ReadWaitingOutput(bool everything, std::vector<std::string>& lines) {
  char block[kBlockSize];
  for (;;) {
    const auto count = child_.ReadOutputNow(block, sizeof block);
    if (!count) return false;
    if (*count == 0) return true;
    splitter_.Add(std::string_view(block, *count), lines);
    if (!everything && !lines.empty()) return true;
  }
}

bool ChildOutputReader::NextLines(std::vector<std::string>& lines) {
  lines.clear();
  while (!finished_) {
    DropErrors();
    // Looked at before the read: once the child has gone, everything it wrote
    // is in the pipe, so one more read takes the rest.
    const bool running = child_.IsRunning();
    const bool open = ReadWaitingOutput(!running, lines);
    if (!open || !running) {
      // The end of data, or a child that has gone while something it started
      // may still hold the pipe: what it wrote is all there is.
      if (auto last = splitter_.Finish()) lines.push_back(std::move(*last));
      finished_ = true;
      if (!open) DrainUntilEnd();  // the pipe closed before the child ended
      break;
    }
    if (!lines.empty()) return true;
    child_.WaitForOutput(kLookMs);
  }
  return !lines.empty();
}

void ChildOutputReader::DrainUntilEnd() {
  char block[4096];
  for (;;) {
    DropErrors();
    const bool running = child_.IsRunning();
    while (const auto count = child_.ReadOutputNow(block, sizeof block))
      if (*count == 0) break;
    if (!running) return;
    child_.WaitForOutput(kLookMs);
  }
}
