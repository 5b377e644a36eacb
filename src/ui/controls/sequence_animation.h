// The frame-sequence animation shared by the animated label and button: a
// numbered file-name pattern played on the control's timer 2100, forward and
// back (round) or from the start again (loop).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace SkinUI {

inline constexpr uint32_t kSequenceTimerId = 2100;

struct SequenceAnimation {
  std::wstring pattern;  // one integer conversion, e.g. "res\mainWnd\installBtnAnimate\%.3d.png"
  bool autoStart = false, loop = true, forward = true, round = false;
  uint32_t index = 0;
  int32_t count = 0;
  int32_t span = 30;

  // The animation attributes; names other than "sequencebkimage" in any
  // letter case, flags off only for the exact text "false". False for a name
  // that is not the animation's.
  bool SetAttribute(const std::wstring& name, const std::wstring& value);

  // Whether the frame count can be played: at least 2 for round playback,
  // at least 1 otherwise.
  bool Playable() const;

  // One tick: the frame to show (none when the pattern is empty or the
  // sequence ended); `stop` is set when the timer should be killed.
  std::optional<uint32_t> Tick(bool& stop);

  // The file name of a frame (at most 259 characters).
  std::wstring FrameName(uint32_t frame) const;
};

}  // namespace SkinUI
