/*
 * Keeps serialised records in a bounded queue and posts them in batches. Before Shutdown,
 * AddRecordText queues records; after it, records go to the staging file. Flush and FlushPart
 * first move earlier runs' staged records to the front of the queue. SendPart then posts up to a
 * batch as a JSON array and puts a failed batch back in front. recordsMutex_ guards the queue and
 * flags, and flushMutex_ serialises parts.
 */
#include "analytics/core/consumer.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "analytics/core/batch_sender.h"
#include "utils/files.h"
#include "utils/standard_streams.h"
#include "utils/text_convert.h"

namespace usage_analytics {
namespace {

std::wstring WidePath(const std::string& utf8) { return Utils::NarrowToWide(utf8, Utils::kUtf8CodePage); }

// Writes each record and its line end; false when a write failed.
bool WriteRecords(std::FILE* file, const auto& records) {
  bool written = true;
  for (const std::string& record : records) {
    // The write is evaluated before `&& written`, so writing continues after a failure and one bad
    // record does not cut off the ones after it.
    written = std::fwrite(record.data(), 1, record.size(), file) == record.size() && written;
    written = std::fputc('\n', file) != EOF && written;
  }
  return written;
}

// Creates the file or cuts it to nothing.
void EmptyFile(const std::wstring& path) {
  if (std::FILE* file = Utils::OpenFileStream(path, L"wb")) std::fclose(file);
}

bool IsRecordLine(const std::string& line) {
  // Only lines shaped like a JSON object are reloaded, which drops blank lines and a cut-off line
  // that no longer ends in '}'.
  return !line.empty() && line.front() == '{' && line.back() == '}';
}

}  // namespace

Consumer::Consumer(std::string serverUrl, std::string stagingPath)
    : serverUrl_(std::move(serverUrl)), stagingPath_(WidePath(stagingPath)) {}

bool Consumer::AddRecord(const utils::ObjectNode& record) { return AddRecordText(record.ToJson()); }

bool Consumer::AddRecordText(std::string json) {
  std::lock_guard lock(recordsMutex_);
  if (shutDown_) return AppendToStaging({std::move(json)});
  queue_.push_back(std::move(json));
  // Past 1024 records the oldest is dropped, so a full queue keeps the newest.
  if (queue_.size() > kCapacity) queue_.pop_front();
  return true;
}

bool Consumer::AppendToStaging(const std::vector<std::string>& records) {
  if (stagingPath_.empty()) return false;
  std::FILE* out = Utils::OpenFileStream(stagingPath_, L"ab");
  if (!out) return false;
  const bool written = WriteRecords(out, records);
  // fclose is checked as well, since buffered data may only fail when it is flushed on close.
  return std::fclose(out) == 0 && written;
}

bool Consumer::Flush(const std::function<bool()>& goOn) {
  LoadStaging();
  for (;;) {
    if (QueueLength() == 0) return true;
    if (goOn && !goOn()) return false;
    if (!FlushPart()) return false;
  }
}

bool Consumer::FlushPart() {
  LoadStaging();
  try {
    return SendPart();
  } catch (const std::exception& error) {
    Utils::WriteStandardError(std::string("Exception when flush failed: (") + error.what() + ") \n");
    return false;
  }
}

bool Consumer::SendPart() {
  // This lock is taken before the records lock, so a failed batch is restored before another part
  // can take records, while adds still proceed during the post.
  std::lock_guard flushLock(flushMutex_);
  std::vector<std::string> batch;
  {
    std::lock_guard lock(recordsMutex_);
    const size_t count = std::min(queue_.size(), kBatchSize);
    if (count == 0) return true;
    batch.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      batch.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
  }

  // This reserves the two brackets plus one byte per record for commas, one more than needed. For
  // example, two 10-byte records reserve 2 + 2 + 20 = 24 bytes for the 23-byte "[r1,r2]".
  size_t length = 2 + batch.size();
  for (const std::string& record : batch) length += record.size();
  std::string text;
  text.reserve(length);
  text += '[';
  for (size_t i = 0; i < batch.size(); ++i) {
    if (i) text += ',';
    text += batch[i];
  }
  text += ']';

  const bool sent = SendBatch(serverUrl_, text);
  if (!sent) {
    // Records added meanwhile keep their places; when the queue has filled
    // up, the oldest records of the batch are the ones that do not fit.
    std::lock_guard lock(recordsMutex_);
    if (shutDown_) {
      // Shut down while this part was out (it went ahead without waiting
      // for the send): the queue was saved already, so the batch joins it.
      AppendToStaging(batch);
      return false;
    }
    // For example, if 1020 records are queued by now and the batch holds 30, room is 4, so only
    // the batch's last 4 records return to the front, in their order.
    const size_t room = kCapacity - std::min(kCapacity, queue_.size());
    const size_t back = std::min(room, batch.size());
    queue_.insert(queue_.begin(), std::make_move_iterator(batch.end() - back),
                  std::make_move_iterator(batch.end()));
  }
  return sent;
}

void Consumer::LoadStaging() {
  std::lock_guard lock(recordsMutex_);
  if (!loadPending_) return;
  loadPending_ = false;

  const size_t room = kCapacity - std::min(kCapacity, queue_.size());
  if (room > 0) {
    std::deque<std::string> kept;
    // An unreadable file counts as empty.
    const std::string text = Utils::ReadFileBytes(stagingPath_).value_or(std::string());
    for (size_t start = 0; start < text.size();) {
      // A last line without '\n' ends at the end of the text; start then moves past the end and
      // the loop stops.
      const size_t end = std::min(text.find('\n', start), text.size());
      std::string line = text.substr(start, end - start);
      start = end + 1;
      if (!IsRecordLine(line)) continue;
      kept.push_back(std::move(line));
      // Only the last `room` valid lines are kept.
      if (kept.size() > room) kept.pop_front();
    }
    queue_.insert(queue_.begin(), std::make_move_iterator(kept.begin()),
                  std::make_move_iterator(kept.end()));
  }
  // Emptied even when nothing was read, so no record is ever loaded twice.
  EmptyFile(stagingPath_);
}

void Consumer::DumpStaging() {
  std::lock_guard lock(recordsMutex_);
  std::FILE* out = Utils::OpenFileStream(stagingPath_, L"wb");
  if (!out) return;
  WriteRecords(out, queue_);
  std::fclose(out);
}

void Consumer::Shutdown() {
  std::lock_guard lock(recordsMutex_);
  // Loading first keeps the staged records, which the dump would otherwise erase when it rewrites
  // the file with the queue alone.
  LoadStaging();
  DumpStaging();
  queue_.clear();
  shutDown_ = true;
}

size_t Consumer::QueueLength() const {
  std::lock_guard lock(recordsMutex_);
  return queue_.size();
}

std::vector<std::string> Consumer::QueuedRecords() const {
  std::lock_guard lock(recordsMutex_);
  return {queue_.begin(), queue_.end()};
}

}  // namespace usage_analytics
