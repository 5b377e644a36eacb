#include "install/output_lines.h"

#include "utils/child_process.h"

void OutputLineSplitter::Add(std::string_view bytes, std::vector<std::string>& lines) {
  for (;;) {
    const size_t end = bytes.find('\n');
    Keep(bytes.substr(0, end));
    if (end == std::string_view::npos) return;
    lines.push_back(std::move(pending_));
    pending_.clear();
    bytes.remove_prefix(end + 1);
  }
}

void OutputLineSplitter::Keep(std::string_view part) {
  if (pending_.size() < kMaxLineBytes)
    pending_.append(part.substr(0, kMaxLineBytes - pending_.size()));
}

std::optional<std::string> OutputLineSplitter::Finish() {
  if (pending_.empty()) return std::nullopt;
  std::string last = std::move(pending_);
  pending_.clear();
  return last;
}

std::unique_ptr<Utils::ChildProcess> StartOutputChild(const std::wstring& commandLine) {
  try {
    auto child = std::make_unique<Utils::ChildProcess>();
    child->Start(commandLine);
    child->CloseInput();
    return child;
  } catch (const Utils::Exception&) {
    return nullptr;
  }
}

namespace {

// Reads of what is waiting per look; the child (or something it started that
// holds the pipe) may write faster than it is read.
constexpr int kReadsPerLook = 64;

}  // namespace

void ChildOutputReader::DropErrors() {
  char block[4096];
  for (int reads = 0; reads < kReadsPerLook; ++reads) {
    const auto count = child_.ReadErrorNow(block, sizeof block);
    if (!count || *count == 0) return;
  }
}

bool ChildOutputReader::NextLines(std::vector<std::string>& lines) {
  lines.clear();
  char block[kBlockSize];
  while (!finished_) {
    DropErrors();
    // Looked at before the read: once the child has gone, everything it wrote
    // is in the pipe already.
    if (!childEnded_ && !child_.IsRunning()) childEnded_ = true;
    const auto count = child_.ReadOutputNow(block, sizeof block);
    const bool data = count && *count > 0;
    if (data && (!childEnded_ || readsAfterEnd_++ < kMaxReadsAfterEnd)) {
      splitter_.Add(std::string_view(block, *count), lines);
      if (!lines.empty()) return true;  // the lines of one read at a time
      continue;
    }
    if (!count || childEnded_) {
      // The end of data, or nothing more from a child that has gone while
      // something it started may hold the pipe: what it wrote is all there is.
      if (auto last = splitter_.Finish()) lines.push_back(std::move(*last));
      finished_ = true;
      if (!childEnded_) DrainUntilEnd();  // the pipe closed before the child ended
      break;
    }
    child_.WaitForOutput(kLookMs);
  }
  return !lines.empty();
}

void ChildOutputReader::DrainUntilEnd() {
  char block[4096];
  for (;;) {
    DropErrors();
    const bool running = child_.IsRunning();
    for (int reads = 0; reads < kReadsPerLook; ++reads) {
      const auto count = child_.ReadOutputNow(block, sizeof block);
      if (!count || *count == 0) break;
    }
    if (!running) return;
    child_.WaitForOutput(kLookMs);
  }
}
