// Settings files and registry values are replaced whole: a write that fails
// half-way leaves what was there. The file-size limit makes the write fail
// after its first bytes, as a full disk would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "support/scoped_env.h"
#include "support/test_files.h"
#include "utils/files.h"
#include "utils/profile_access.h"
#include "utils/registry.h"

namespace {

// Writes past `bytes` fail with EFBIG (the signal that would end the process
// is ignored) while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    limited_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }
  bool Limited() const { return limited_; }

 private:
  rlimit old_{};
  bool limited_ = false;
  sighandler_t oldSignal_ = SIG_DFL;
};

size_t Entries(const std::filesystem::path& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(folder)) ++count;
  return count;
}

TEST(ReplaceFilePosix, AWriteThatFailsHalfWayLeavesTheOldContents) {
  TempFolder folder;
  const std::wstring settings = folder.File(L"set.ini");
  const ScopedEnv store(L"KELVRA_REGISTRY_ROOT", folder.File(L"registry"));
  constexpr wchar_t kKey[] = L"Software\\KelvraSoft\\ReplaceTest";
  ASSERT_TRUE(Utils::WriteProfileString(L"Install", L"AppName", L"PXVideoTools", settings));
  ASSERT_TRUE(Utils::WriteUserText(kKey, L"InstallPath", L"/opt/old"));
  const std::optional<std::string> before = Utils::ReadFileBytes(settings);
  const size_t entries = Entries(folder.Path());
  const std::wstring large(8192, L'x');
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Limited());
    EXPECT_FALSE(Utils::WriteProfileString(L"Install", L"DeviceID", large, settings));
    EXPECT_FALSE(Utils::WriteUserText(kKey, L"InstallPath", large));
  }
  EXPECT_EQ(Utils::ReadFileBytes(settings), before);
  EXPECT_EQ(Utils::ReadUserText(kKey, L"InstallPath"), L"/opt/old");
  EXPECT_EQ(Entries(folder.Path()), entries) << "a temporary file was left behind";

  // Without the limit the same writes go through.
  EXPECT_TRUE(Utils::WriteProfileString(L"Install", L"DeviceID", large, settings));
  EXPECT_EQ(Utils::ReadProfileString(L"Install", L"DeviceID", L"", 10000, settings), large);
  EXPECT_EQ(Utils::ReadProfileString(L"Install", L"AppName", L"", 260, settings), L"PXVideoTools");
  EXPECT_TRUE(Utils::WriteUserText(kKey, L"InstallPath", large));
  EXPECT_EQ(Entries(folder.Path()), entries);
}

}  // namespace
