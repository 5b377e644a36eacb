/*
 * Maps each control's own timer identifiers onto native timer numbers of one window, and routes a
 * native tick back through its record. Set either re-arms a killed record under its old number or
 * takes a fresh number from NextNumber. Kill only marks a record, while KillAll removes every
 * record of a control. SetWindow must come first, because Set fails while there is no window.
 */
#include "ui/host_timers.h"

#include <algorithm>

namespace SkinUI {
namespace {

constexpr uint32_t kNativeNumbers = 255;

}  // namespace

// The counter plus one, modulo 255, passing over numbers a record still
// holds: a second native timer of the same number would replace the first.
std::optional<uint32_t> HostTimers::NextNumber() {
  // At most 255 tries visit every number once; when every number is held, the result is none.
  // Numbers run 0 to 254: a counter of 254 yields 0 next, and the first call after construction
  // yields 1.
  for (uint32_t tries = 0; tries < kNativeNumbers; ++tries) {
    counter_ = (counter_ + 1) % kNativeNumbers;
    // Killed records still hold their number, since Set re-arms them with it.
    const bool taken = std::any_of(records_.begin(), records_.end(),
                                   [this](const Record& r) { return r.native == counter_; });
    if (!taken) return counter_;
  }
  return std::nullopt;
}

bool HostTimers::Set(CControlUI* control, uint32_t id, uint32_t periodMs) {
  if (!window_) return false;
  for (Record& record : records_) {
    if (record.control != control || record.id != id) continue;
    if (!record.killed) return false;
    // A re-armed record keeps its native number. If the window refuses, the record stays killed.
    if (!window_->SetTimer(record.native, periodMs)) return false;
    record.killed = false;
    return true;
  }
  const std::optional<uint32_t> native = NextNumber();
  // The record is added only after the window accepts the timer, so a failed Set leaves no number
  // held.
  if (!native || !window_->SetTimer(*native, periodMs)) return false;
  records_.push_back({control, id, *native, false});
  return true;
}

void HostTimers::Kill(CControlUI* control, uint32_t id) {
  for (Record& record : records_)
    if (record.control == control && record.id == id && !record.killed) {
      // Without a window the record is still marked killed.
      if (window_) window_->KillTimer(record.native);
      record.killed = true;
    }
}

void HostTimers::KillAll(CControlUI* control) {
  for (const Record& record : records_)
    if (record.control == control && !record.killed && window_) window_->KillTimer(record.native);
  // Records go even without a window, freeing their numbers for NextNumber.
  std::erase_if(records_, [control](const Record& r) { return r.control == control; });
}

std::optional<std::pair<CControlUI*, uint32_t>> HostTimers::Find(uintptr_t nativeId) const {
  for (const Record& record : records_)
    if (record.native == nativeId && !record.killed) return std::make_pair(record.control, record.id);
  return std::nullopt;
}

}  // namespace SkinUI
