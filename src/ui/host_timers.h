// The host's timers: each control numbers its own timers, the window gets
// one native timer per record. A killed record stays and can be re-armed.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ui/native_window.h"

namespace SkinUI {

class CControlUI;

class HostTimers {
 public:
  void SetWindow(INativeWindowUI* window) { window_ = window; }

  // A record of this control and identifier that was killed is re-armed
  // with the new period (success); one that runs is left as it is
  // (failure). Otherwise a native timer with the next free number starts
  // and a record is added; a refused timer leaves no record.
  bool Set(CControlUI* control, uint32_t id, uint32_t periodMs);
  // Stops the native timer; the record stays, killed.
  void Kill(CControlUI* control, uint32_t id);
  // Stops the control's timers and removes its records.
  void KillAll(CControlUI* control);
  // The control and its own identifier behind a native timer number; none
  // for an unknown or killed one.
  std::optional<std::pair<CControlUI*, uint32_t>> Find(uintptr_t nativeId) const;

 private:
  struct Record {
    CControlUI* control;
    uint32_t id;
    uint32_t native;
    bool killed;
  };
  std::optional<uint32_t> NextNumber();

  INativeWindowUI* window_ = nullptr;
  std::vector<Record> records_;
  uint32_t counter_ = 0;
};

}  // namespace SkinUI
