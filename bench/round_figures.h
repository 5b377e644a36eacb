// Figures over a benchmark's rounds: median, smallest, largest (-1 for none).
#pragma once
#include <algorithm>
#include <vector>

// Takes the vector by value, so the sort reorders only this copy and not the caller's rounds.
inline double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // An odd count picks the middle; an even one averages both middles, e.g. {4,1,3,2} sorts to
  // 1,2,3,4, giving 2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double Max(const std::vector<double>& values) {
  return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

inline double Min(const std::vector<double>& values) {
  return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}
