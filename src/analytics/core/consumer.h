// The record queue: serialised records, oldest first, at most 1024. Flushing
// sends them in batches of 30; a failed batch goes back to the front. The
// staging file carries what was not sent over to the next run.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/core/object_node.h"

namespace usage_analytics {

class Consumer {
 public:
  static constexpr size_t kCapacity = 1024;
  static constexpr size_t kBatchSize = 30;

  // `stagingPath` is UTF-8.
  Consumer(std::string serverUrl, std::string stagingPath);
  Consumer(const Consumer&) = delete;
  Consumer& operator=(const Consumer&) = delete;

  // Serialises the record now, so a batch is only the stored texts joined.
  // False only after Shutdown, when the record could not be appended to the
  // staging file (there is none, or it cannot be written).
  bool AddRecord(const utils::ObjectNode& record);
  bool AddRecordText(std::string json);

  // Every part until the queue is empty (true) or a part fails (false).
  // `goOn`, when given, is asked before each part; false stops the flush
  // (which then answers false).
  bool Flush(const std::function<bool()>& goOn = {});
  // At most 30 records; true on success or when there was nothing to send.
  bool FlushPart();

  // Once per consumer: puts the records of the staging file in front of the
  // queue and empties the file.
  void LoadStaging();
  // Rewrites the staging file with the queue, one record per line.
  void DumpStaging();
  // Loads (if not yet done) and dumps, so the queue outlives the process.
  // A record added afterwards (by a track call that was already under way),
  // or a failed batch put back afterwards, is appended to the staging file
  // instead of a queue nobody will send.
  void Shutdown();

  size_t QueueLength() const;
  std::vector<std::string> QueuedRecords() const;

 private:
  bool SendPart();
  // After shutdown: appends to the staging file; false when that failed.
  bool AppendToStaging(const std::vector<std::string>& records);

  const std::string serverUrl_;
  const std::wstring stagingPath_;
  // Re-entered by Shutdown, which loads and dumps under it.
  mutable std::recursive_mutex recordsMutex_;
  // Held across a whole part, so a failed batch is back in front before the
  // next part takes records.
  std::mutex flushMutex_;
  std::deque<std::string> queue_;
  bool loadPending_ = true;
  bool shutDown_ = false;
};

}  // namespace usage_analytics
