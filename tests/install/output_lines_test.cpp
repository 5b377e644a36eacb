/*
 * Checks that OutputLineSplitter joins bytes fed in pieces of any size into lines ending at '\n'.
 * Each '\r' stays in the line, and Finish hands back an unended last line once. Only the first
 * kMaxLineBytes bytes of an overlong line are kept.
 */
#include "install/output_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(OutputLineSplitter, PutsLinesTogetherAcrossReads) {
  const struct {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> lines;
  } cases[] = {
      {"whole lines", {"a=1\nb=2\n"}, {"a=1", "b=2"}},
      {"a line in two reads", {"Sta", "te=Fail\n"}, {"State=Fail"}},
      {"a character in two reads", {"Error=\xE7\xA3", "\x81\n"}, {"Error=\xE7\xA3\x81"}},
      {"a line end alone", {"x", "\n", "\n"}, {"x", ""}},
      {"carriage returns stay", {"a\r\n"}, {"a\r"}},
      {"the last line needs no end", {"a\nlast"}, {"a", "last"}},
      {"one byte at a time", {"P", "=", "1", "\n", "Q"}, {"P=1", "Q"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OutputLineSplitter splitter;
    std::vector<std::string> lines;
    for (const std::string& read : c.reads) splitter.Add(read, lines);
    // Finish returns the unended remainder only on its first call; the check below shows a second
    // call is empty.
    if (auto last = splitter.Finish()) lines.push_back(*last);
    EXPECT_EQ(lines, c.lines);
    EXPECT_FALSE(splitter.Finish());
  }
}

TEST(OutputLineSplitter, KeepsTheStartOfAnOverlongLine) {
  OutputLineSplitter splitter;
  std::vector<std::string> lines;
  // "Error=" is 6 bytes, so start fills exactly kMaxLineBytes. The 1,000,000 'x' bytes and "tail"
  // that follow are dropped up to the newline, after which "next" comes through whole.
  const std::string start = "Error=" + std::string(OutputLineSplitter::kMaxLineBytes - 6, 'e');
  splitter.Add(start, lines);
  for (int i = 0; i < 100; ++i) splitter.Add(std::string(10000, 'x'), lines);
  splitter.Add("tail\nnext\n", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{start, "next"}));
}

}  // namespace
