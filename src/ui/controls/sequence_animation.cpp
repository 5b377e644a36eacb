/*
 * Holds a frame-sequence animation: attributes read from the skin, a tick that walks the frame
 * index forward, back or around, and the formatting of a frame number into a file name through the
 * skin's printf-style pattern.
 */
#include "ui/controls/sequence_animation.h"

#include <cwchar>
#include <vector>

#include "ui/value_syntax.h"
#include "utils/text_compare.h"

namespace SkinUI {

bool SequenceAnimation::SetAttribute(const std::wstring& name, const std::wstring& value) {
  const auto is = [&name](const wchar_t* wanted) { return Utils::EqualIgnoringCase(name, wanted); };
  // Only the pattern name is compared with its exact case; every other animation name is compared
  // ignoring case.
  if (name == L"sequencebkimage") pattern = value;
  else if (is(L"sequencecount")) count = ParseInteger(value.c_str());
  else if (is(L"sequencespan")) span = ParseInteger(value.c_str());
  else if (is(L"sequenceloop")) loop = value != L"false";
  else if (is(L"autostart")) autoStart = value != L"false";
  else if (is(L"sequenceround")) round = value != L"false";
  else return false;
  return true;
}

bool SequenceAnimation::Playable() const { return round ? count >= 2 : count >= 1; }

std::optional<uint32_t> SequenceAnimation::Tick(bool& stop) {
  stop = false;
  if (pattern.empty() || !Playable()) return std::nullopt;
  // Count is at least 1 here, so the last index never wraps below zero.
  const uint32_t last = static_cast<uint32_t>(count) - 1;
  if (forward && index > last) {
    if (round) {
      forward = false;
      // Round playback turns at the end and next shows the second-to-last frame, so the last frame
      // is not repeated: count 3 plays 0, 1, 2, 1, 0, 1, 2 and so on.
      index = static_cast<uint32_t>(count) - 2;
    } else {
      // Plain playback starts again from frame 0, or stops when it does not loop.
      index = 0;
      if (!loop) {
        stop = true;
        return std::nullopt;
      }
    }
  }
  if (!forward && index == 0) {
    // Back at frame 0 going backwards, round playback turns forward again; without loop it stops
    // here before showing frame 0 a second time.
    if (round) forward = true;
    index = 0;
    if (!loop) {
      stop = true;
      return std::nullopt;
    }
  }
  const uint32_t frame = index;
  // The returned frame is the one before stepping, so index always points at the next frame to
  // show.
  index = forward ? index + 1 : index - 1;
  return frame;
}

std::wstring SequenceAnimation::FrameName(uint32_t frame) const {
  // The pattern comes from the skin: only its one integer conversion is
  // given a number, so a pattern with other conversions formats nothing.
  size_t conversions = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != L'%') continue;
    // A doubled percent sign is a literal and counts as no conversion.
    if (i + 1 < pattern.size() && pattern[i + 1] == L'%') {
      ++i;
      continue;
    }
    ++conversions;
    size_t j = i + 1;
    while (j < pattern.size() && std::wcschr(L"-+ #0123456789.", pattern[j])) ++j;
    // Any conversion other than a plain integer one, or a percent sign at the end, rejects the
    // whole pattern.
    if (j >= pattern.size() || !std::wcschr(L"diuxXo", pattern[j])) return {};
  }
  // Exactly one integer conversion is required, because only one argument is supplied to the
  // format call.
  if (conversions != 1) return {};
  // Formatted in full, then cut to the 259 characters a name may have.
  std::vector<wchar_t> full(pattern.size() + 64, L'\0');
  // The buffer allows 64 characters beyond the pattern for the number; a result that does not fit
  // makes swprintf fail, and the name is then empty.
  if (std::swprintf(full.data(), full.size(), pattern.c_str(), static_cast<int>(frame)) < 0) return {};
  std::wstring name(full.data());
  if (name.size() > 259) name.resize(259);
  return name;
}

}  // namespace SkinUI
