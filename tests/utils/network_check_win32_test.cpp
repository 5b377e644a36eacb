// The real Network List Manager answers in the documented form, whatever
// the machine's network.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "utils/network_check.h"

namespace {

TEST(NetworkCheckWin32, TheAnswerIsWellFormed) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  const uint32_t result = Utils::CheckNetwork();
  const bool managerExists = Utils::ReadConnectivity().has_value();
  CoUninitialize();
  RecordProperty("CheckNetwork", std::to_string(result));
  EXPECT_TRUE(managerExists);  // Wine has one too
  const uint32_t verdict = result >> 16;
  const uint32_t flags = result & 0xFFFF;
  EXPECT_LE(verdict, 2u);
  EXPECT_EQ(flags & ~0x773u, 0u);  // only connectivity bits
  if (verdict == 1) EXPECT_EQ(flags, 0u);
  if (verdict == 2) EXPECT_NE(flags, 0u);
}

}  // namespace
