// The connectivity verdict from what the system would report, and its trace.
#include <gtest/gtest.h>

#include "support/diag_capture.h"
#include "utils/network_check.h"

namespace {

using Utils::ConnectivityReading;

// Each case sets the reading CheckNetwork will see, then checks its packed result (verdict from
// bit 16 up, the reported flags below) and its diagnostic lines. Traced: flags 0x30 with the
// second field false give (2 << 16) | 0x30 = 0x20030 and one line; with that field true the flags
// pass through with verdict 0 and nothing is written.
TEST(NetworkCheckPosix, TheVerdictSitsAboveTheReportedFlags) {
  const struct {
    std::optional<ConnectivityReading> reading;
    uint32_t result;
    std::wstring line;  // the one diagnostic line, or none
  } cases[] = {
      {std::nullopt, 0, L""},                            // no such service: connected
      {ConnectivityReading{0, false}, 1u << 16, L"GetConnectivity 0"},
      {ConnectivityReading{0x20 | 0x10, false}, (2u << 16) | 0x30, L"get_IsConnectedToInternet:0"},
      {ConnectivityReading{0x40, true}, 0x40, L""},
      {ConnectivityReading{0x400 | 0x200 | 0x40, true}, 0x640, L""},
  };
  for (const auto& c : cases) {
    Utils::SetConnectivityReading(c.reading);
    // Made anew per case, so each case's lines are checked on their own.
    DiagCapture diag;
    EXPECT_EQ(Utils::CheckNetwork(), c.result) << c.result;
    std::vector<std::wstring> lines;
    for (const std::wstring& line : diag.Lines()) {
      // Every line must parse and come from CheckNetwork; only its message is compared.
      const auto parts = ParseDiagLine(line);
      ASSERT_TRUE(parts.has_value());
      EXPECT_EQ(parts->function, L"Utils::CheckNetwork");
      lines.push_back(parts->message);
    }
    // An empty expected line means no line at all, not one line with an empty message.
    EXPECT_EQ(lines, c.line.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.line})
        << c.result;
  }
  // Leaves the no-reading state, the first case's, for later tests.
  Utils::SetConnectivityReading(std::nullopt);
}

}  // namespace
