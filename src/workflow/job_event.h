// How the install job's events cross from its worker threads to the window:
// each event is a heap record posted as message 2024 with the record's
// address as the second parameter. The records wait in a mailbox the window
// owns, so each is released exactly once: by the window after handling it,
// by the sender when the post fails, or by the mailbox when the window goes
// with records still on their way.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// The private message base (1024) plus 1000 and plus 200.
inline constexpr uint32_t kJobEventMessage = 2024;
inline constexpr uint32_t kLauncherMessage = 1224;

struct JobEvent {
  int code = 0;
  double value = 0.0;
  std::wstring text;
};

class JobEventMailbox {
 public:
  // Posts (message, 0, address) to the window; false when the post failed.
  using Poster = std::function<bool(uint32_t message, uintptr_t wParam, intptr_t lParam)>;

  explicit JobEventMailbox(Poster poster) : poster_(std::move(poster)) {}
  JobEventMailbox(const JobEventMailbox&) = delete;
  JobEventMailbox& operator=(const JobEventMailbox&) = delete;

  // Any thread. False when the post failed (the record is released then).
  bool Send(int code, double value, const std::wstring& text);
  // UI thread: the record behind a message's address, taken out of the
  // mailbox; none for an address it does not hold (already taken, or not
  // one of its records).
  std::unique_ptr<JobEvent> Take(intptr_t address);
  // Records posted and not yet taken.
  size_t Pending() const;

 private:
  Poster poster_;
  mutable std::mutex mutex_;
  std::unordered_map<intptr_t, std::unique_ptr<JobEvent>> waiting_;
};
