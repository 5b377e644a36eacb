/*
 * Send stores each event record in a map keyed by its own address and then posts that address, so
 * the window's Take can find the record and own it. A failed post takes the record back at once.
 */
#include "workflow/job_event.h"

bool JobEventMailbox::Send(int code, double value, const std::wstring& text) {
  auto record = std::make_unique<JobEvent>(JobEvent{code, value, text});
  const auto address = reinterpret_cast<intptr_t>(record.get());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The record is stored before the post, because the window may Take it before Send returns.
    waiting_.emplace(address, std::move(record));
  }
  if (poster_(kJobEventMessage, 0, address)) return true;
  Take(address);  // the sender's to release
  return false;
}

std::unique_ptr<JobEvent> JobEventMailbox::Take(intptr_t address) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = waiting_.find(address);
  if (found == waiting_.end()) return nullptr;
  std::unique_ptr<JobEvent> record = std::move(found->second);
  waiting_.erase(found);
  return record;
}

size_t JobEventMailbox::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_.size();
}
