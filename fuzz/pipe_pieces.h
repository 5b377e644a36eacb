// Output as a pipe delivers it: the fuzz input's first four bytes choose
// where the reads end (1 to a read block's size each), the rest is the output. The
// lines put together from those reads must be the lines of the whole output.
#pragma once
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "install/output_lines.h"

namespace fuzz {

// The lines as the reader hands them on, the last unterminated one included.
inline std::vector<std::string> ReadAsPipe(const uint8_t* data, size_t size) {
  uint32_t state = 1;
  for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) state = state * 257 + *data;
  const std::string_view output(reinterpret_cast<const char*>(data), size);

  std::vector<std::string> piecewise;
  OutputLineSplitter splitter;
  for (size_t at = 0; at < output.size();) {
    state = state * 1103515245u + 12345u;
    // Half the reads short, so lines and characters are cut often.
    const size_t longest = (state >> 30) ? ChildOutputReader::kBlockSize : 16;
    const size_t piece = std::min<size_t>(1 + (state >> 8) % longest, output.size() - at);
    splitter.Add(output.substr(at, piece), piecewise);
    at += piece;
  }
  if (auto last = splitter.Finish()) piecewise.push_back(std::move(*last));

  std::vector<std::string> whole;
  OutputLineSplitter once;
  once.Add(output, whole);
  if (auto last = once.Finish()) whole.push_back(std::move(*last));
  if (whole != piecewise) std::abort();
  return piecewise;
}

}  // namespace fuzz
