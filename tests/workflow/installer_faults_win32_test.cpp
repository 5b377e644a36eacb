// The faults a network, a server or a package throws at a real install, one
// run of the real KelvraInstaller.exe each: the user clicks "立即安装" and
// the run must end as promised. A download that cannot be had ends in the
// network question ("稍后再试" then keeps the first page); a package that
// fails shows its message and the first page again; a fault the downloader
// can ride out (a slow server, a stall, cut connections) ends installed with
// the package's exact bytes. Nothing half-installed is left: no record, no
// settings file, no package or part files. The table of scenarios and
// outcomes is in docs/decisions.md ("Faults, end to end").
#include "workflow/installer_e2e_win32.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <random>

#include "download/file_md5.h"
#include "install/output_values.h"

namespace {

using namespace e2e;

enum class Outcome { Installed, NetworkQuestion, SetupMessage };

struct Fault {
  const char* name;
  int downloadType;  // 1 one connection, 3 two segments
  std::function<void(fixtures::PackageServer&)> arrange;
  std::vector<std::string> setupScript;  // empty: the fake setup installs
  Outcome outcome;
  // The message shown for a failing package; not compared when absent.
  std::optional<std::string> setupMessage;
  bool serverGoesMidway = false;
  int redirects = 0;  // hops before the package (more than libcurl follows: no end)
  bool resumes = false;  // a later request must go on from where a cut one ended
  // The code the window's failure report names: libcurl's, or -998 when the
  // header request gave no length; for a failing package 0 for its "Fail"
  // state, 1000 for an "Error=" line, 3 for a crash.
  int failureCode = 0;
  // The header requests and GETs of the package the server must have seen
  // when the download is given up or done; not counted when absent.
  std::optional<std::pair<int, int>> requests = std::nullopt;
  bool halfInstalls = false;  // the package copies the product before it fails
};

// Where each GET of the package asked to begin ("bytes=N-…"; 0 without a range).
std::vector<uint64_t> RangeStarts(const fixtures::PackageServer& server) {
  std::vector<uint64_t> starts;
  for (const auto& request : server.PackageRequests()) {
    if (request.method != "GET") continue;
    const size_t at = request.range.find('=');
    starts.push_back(at == std::string::npos ? 0 : std::stoull(request.range.substr(at + 1)));
  }
  return starts;
}

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

// Where `count` GETs in a row are cut: points from nothing to 2 MiB into each
// body, drawn from a fixed seed, so that every run draws the same ones and
// all of them fall inside the package (four leave a third of 12 MiB).
std::vector<uint64_t> CutPoints(uint32_t seed, int count) {
  std::mt19937 draw(seed);
  std::vector<uint64_t> points;
  for (int i = 0; i < count; ++i) points.push_back(draw() % ((2u << 20) + 1));
  return points;
}

// The package: the fake setup padded to 12 MiB, one part for the segmented
// downloader; to 24 MiB for the scenarios that want two segments of 12.
std::string PackageFor(int downloadType) {
  std::string bytes = FakePackageBytes();
  if (downloadType == 3) bytes.resize(std::max<size_t>(bytes.size(), 24u << 20), '\0');
  return bytes;
}

// An error text far past the longest line the installer keeps (8192 bytes):
// the message shows the value as the package's output parser keeps it, its
// first 771 characters, one word far wider than the dialog.
const std::string kHugeError(100000, 'E');

const Fault kFaults[] = {
    // Six attempts (the budget of 12 less 2 a time), each asking for the
    // length three ways: the header request, then the address and the
    // length by a header request of their own.
    {"head_404", 1, [](fixtures::PackageServer& s) { s.AnswerHeadWith(404); }, {}, Outcome::NetworkQuestion,
     std::nullopt, false, 0, false, -998, std::pair{18, 0}},
    // The length is learnt once; then six GETs, one an attempt.
    {"get_500", 1, [](fixtures::PackageServer& s) { s.AnswerGetWith(500); }, {}, Outcome::NetworkQuestion,
     std::nullopt, false, 0, false, 22, std::pair{1, 6}},
    {"redirects_without_end", 1, [](fixtures::PackageServer&) {}, {}, Outcome::NetworkQuestion, std::nullopt, false, 40,
     false, -998},
    {"slow_server", 1, [](fixtures::PackageServer& s) { s.Throttle(3u << 20); }, {}, Outcome::Installed, std::nullopt},
    // Each counted: one header request, then a GET per part and one per fault.
    {"stall_mid_body", 3, [](fixtures::PackageServer& s) { s.StallGetsAfter(1u << 20, 2); }, {},
     Outcome::Installed, std::nullopt, false, 0, true, 0, std::pair{1, 4}},
    {"cut_three_times", 1, [](fixtures::PackageServer& s) { s.CutGetsAfter(3u << 20, 3); }, {},
     Outcome::Installed, std::nullopt, false, 0, true, 0, std::pair{1, 4}},
    {"cut_three_times_segmented", 3, [](fixtures::PackageServer& s) { s.CutGetsAfter(2u << 20, 3); }, {},
     Outcome::Installed, std::nullopt, false, 0, true, 0, std::pair{1, 5}},
    {"cut_at_drawn_points", 1, [](fixtures::PackageServer& s) { s.CutGetsAfter(CutPoints(20261213, 4)); }, {},
     Outcome::Installed, std::nullopt, false, 0, true, 0, std::pair{1, 5}},
    {"cut_at_drawn_points_segmented", 3,
     [](fixtures::PackageServer& s) { s.CutGetsAfter(CutPoints(1213, 4)); }, {}, Outcome::Installed, std::nullopt,
     false, 0, true, 0, std::pair{1, 6}},
    {"server_gone_midway", 1, [](fixtures::PackageServer& s) { s.Throttle(1u << 20); }, {},
     Outcome::NetworkQuestion, std::nullopt, true, 0, false, 7},
    {"setup_fails", 1, [](fixtures::PackageServer&) {}, {"out Encode=UTF8\\n", "out State=Fail\\n", "exit 1"},
     Outcome::SetupMessage, "安装包安装失败"},
    // No final state, but a crash half-way through the install: no success,
    // whatever the package put into the folder before.
    {"setup_crashes", 1, [](fixtures::PackageServer&) {}, {"install-then-crash"}, Outcome::SetupMessage, "安装失败",
     false, 0, false, 3, std::nullopt, true},
    {"setup_prints_a_huge_error", 1, [](fixtures::PackageServer&) {},
     {"out Encode=UTF8\\n", "out Progress=30\\n", "out Error=" + kHugeError + "\\n", "exit 2"},
     Outcome::SetupMessage, std::string(install_output::kMaxValueChars, 'E'), false, 0, false, 1000},
};

class InstallerFaults : public InstallerEndToEnd, public ::testing::WithParamInterface<Fault> {};

TEST_P(InstallerFaults, EndsAsPromised) {
  const Fault& fault = GetParam();
  std::optional<fixtures::PackageServer> packages(std::in_place, PackageFor(fault.downloadType));
  fault.arrange(*packages);
  const std::string md5 = packages->Md5();
  std::optional<FakeRole> setup;
  setup.emplace(L"SETUP", fault.setupScript);
  const std::string url = fault.redirects ? packages->RedirectUrl(fault.redirects) : packages->PackageUrl();
  Start(Wide(url), {L"-downloadtype=" + std::to_wstring(fault.downloadType)});
  const WindowHandle main = Window(L"MainWnd");
  ASSERT_NE(main, 0u);
  ClickAt(main, MainWnd::kDefaultInstall);

  if (fault.serverGoesMidway) {
    ASSERT_TRUE(WaitUntil([&] {
      for (const auto& request : packages->PackageRequests())
        if (request.bodyBytes > 0) return true;
      return false;
    }));
    packages.reset();  // mid-body: every later connection is refused
  }

  switch (fault.outcome) {
    case Outcome::Installed: {
      ASSERT_TRUE(WaitUntil([&] { return !Record().InstallPath.empty(); }));
      ASSERT_TRUE(WaitUntilPainted(main));
      Shot(main, Wide(std::string("fault-") + fault.name + "-finished"));
      ClickAt(main, MainWnd::kClose);
      EXPECT_EQ(ExitCode(), 0);
      EXPECT_EQ(Record().InstallPath, defaultFolder_);
      EXPECT_TRUE(Utils::FileExists(defaultFolder_ + L"\\set.ini"));
      // The fake setup installs itself as the product: the bytes it ran from
      // are the download's, whole and in order.
      EXPECT_EQ(GetFileMd5(defaultFolder_ + L"\\PXVideoTools.exe"), md5);
      EXPECT_FALSE(Utils::FileExists(Package(defaultFolder_)));
      EXPECT_EQ(setup->RecordedCommandLines().size(), 1u);
      const std::vector<std::string> funnel = Funnel();
      ASSERT_FALSE(funnel.empty());
      EXPECT_EQ(funnel.back(), "task 安装成功");
      EXPECT_EQ(Count(funnel, "task 大包下载完毕"), 1);
      if (fault.resumes) {
        // Not from the start again: some GET began past every part's first byte.
        const uint64_t split = packages->Size() / 2;  // the second segment's first byte
        const std::vector<uint64_t> starts = RangeStarts(*packages);
        EXPECT_TRUE(std::any_of(starts.begin(), starts.end(),
                                [&](uint64_t start) { return start != 0 && start != split; }))
            << starts.size() << " GETs";
      }
      break;
    }
    case Outcome::NetworkQuestion: {
      AnswerNetworkQuestionLater(Wide(std::string("fault-") + fault.name + "-question"));
      EXPECT_TRUE(TestSupport::WaitForColour(main, MainWnd::kLogo, MainWnd::kLogoBlue));  // the first page
      CloseAsking(main);
      EXPECT_EQ(ExitCode(), 0);
      EXPECT_TRUE(setup->RecordedCommandLines().empty());
      ExpectNothingInstalled(defaultFolder_);
      const std::vector<std::string> funnel = Funnel();
      const std::vector<std::string> reports = WindowFailureReports();
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0].rfind("1.code=" + std::to_string(fault.failureCode) + "；", 0), 0u) << reports[0];
      EXPECT_EQ(Count(funnel, "task 大包下载完毕"), 0);
      EXPECT_EQ(Count(funnel, "task 安装成功"), 0);
      break;
    }
    case Outcome::SetupMessage: {
      const WindowHandle message = Window(L"MessageBox2Wnd");
      ASSERT_NE(message, 0u);
      if (fault.setupMessage) ExpectShows(message, L"MessageBox2Wnd.xml", Wide(*fault.setupMessage), L"温馨提示");
      Shot(message, Wide(std::string("fault-") + fault.name + "-message"));
      ClickAt(message, kMessage2Close);
      ASSERT_TRUE(Gone(message));
      EXPECT_TRUE(TestSupport::WaitForColour(main, MainWnd::kLogo, MainWnd::kLogoBlue));
      CloseAsking(main);
      EXPECT_EQ(ExitCode(), 0);
      EXPECT_EQ(setup->RecordedCommandLines().size(), 1u);
      if (fault.halfInstalls) {
        // What the package left is its own; the installer neither records
        // it, nor writes its settings file, nor starts the product.
        EXPECT_TRUE(Record().InstallPath.empty());
        EXPECT_FALSE(Utils::FileExists(defaultFolder_ + L"\\set.ini"));
        EXPECT_TRUE(Utils::FileExists(defaultFolder_ + L"\\PXVideoTools.exe"));
        EXPECT_FALSE(Utils::FileExists(defaultFolder_ + L"\\PXVideoTools.started"));
      } else {
        ExpectNothingInstalled(defaultFolder_);
      }
      const std::vector<std::string> funnel = Funnel();
      EXPECT_EQ(Count(funnel, "task 安装成功"), 0);
      const std::vector<std::string> reasons = TaskReasons("安装失败原因");
      ASSERT_EQ(reasons.size(), 1u);
      EXPECT_EQ(reasons[0].rfind(":1.code=" + std::to_string(fault.failureCode) + "；2.msg=", 0), 0u) << reasons[0];
      break;
    }
  }
  if (fault.requests) {
    // Each attempt asks the server: a spent budget made all its requests, a
    // ridden-out fault exactly one more GET each, no more, no less.
    int heads = 0, gets = 0;
    for (const auto& request : packages->PackageRequests()) {
      heads += request.method == "HEAD";
      gets += request.method == "GET";
    }
    EXPECT_EQ(heads, fault.requests->first);
    EXPECT_EQ(gets, fault.requests->second);
  }
  if (fault.downloadType == 3 && fault.outcome == Outcome::Installed) {
    // Two segments: the second part asked for its range from its first byte.
    const std::vector<uint64_t> starts = RangeStarts(*packages);
    EXPECT_TRUE(std::find(starts.begin(), starts.end(), packages->Size() / 2) != starts.end());
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, InstallerFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Writes into `path` until the disk holds no more; the bytes written.
uint64_t FillDisk(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const std::string block(1u << 20, 'F');
  uint64_t total = 0;
  DWORD written = 0;
  while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) && written > 0)
    total += written;
  CloseHandle(file);
  return total;
}

// A file on the small disk, removed however the test ends: the disk is
// memory, and the next test wants its room.
struct RemovedAtTheEnd {
  std::wstring path;
  ~RemovedAtTheEnd() { Utils::RemoveFile(path); }
};

// The drive of the small file system that scripts/with-small-disk mounts (as
// root) and scripts/wine-run maps: 1032 MiB, just over the installer's 1 GiB.
std::optional<std::wstring> SmallDrive() {
  const char* drive = std::getenv("KELVRA_SMALL_DRIVE");
  if (!drive || !*drive) return std::nullopt;
  return Wide(drive);
}

// The disk fills up after the installer's 1 GiB check has passed, while the
// header request is held: the download fails where it writes, is asked
// about as any failed download is, and leaves nothing on the full disk.
TEST_F(InstallerEndToEnd, ADiskThatFillsUpEndsInTheNetworkQuestionAndLeavesNothing) {
  const std::optional<std::wstring> small = SmallDrive();
  if (!small) GTEST_SKIP() << "no small file system here (scripts/with-small-disk needs root)";
  const std::wstring& disk = *small;
  const std::wstring chosen = disk + L"\\inst";
  const std::wstring folder = chosen + L"\\PXVideoTools";
  const std::wstring filler = disk + L"\\filler";

  const RemovedAtTheEnd removeFiller{filler};  // it holds a gigabyte of memory
  fixtures::PackageServer packages(FakePackageBytes());
  packages.StallHeads(std::chrono::seconds(5));
  packages.Throttle(512u << 10);  // 24 s for the package: the disk is full long before
  FakeRole setup(L"SETUP", {});
  Start(Wide(packages.PackageUrl()));
  const WindowHandle main = Window(L"MainWnd");
  ASSERT_NE(main, 0u);
  ChooseFolder(main, chosen);
  ClickAt(main, MainWnd::kCustomInstall);

  // The header request arrives once the space was found sufficient.
  ASSERT_TRUE(WaitUntil([&] { return !packages.PackageRequests().empty(); }));
  EXPECT_GT(FillDisk(filler), 1000u << 20);

  AnswerNetworkQuestionLater(L"fault-full-disk-question");
  ASSERT_TRUE(WaitUntilPainted(main));
  CloseAsking(main);
  EXPECT_EQ(ExitCode(), 0);

  EXPECT_TRUE(setup.RecordedCommandLines().empty());
  ExpectNothingInstalled(folder);
  const std::vector<std::string> reports = WindowFailureReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("1.code=23；", 0), 0u) << reports[0];  // libcurl's write error
  EXPECT_EQ(Count(Funnel(), "task 安装成功"), 0);
}

// Less than 1 GiB free on the chosen folder's drive: the user is told before
// anything is asked of the server, and stays on the page to choose again.
TEST_F(InstallerEndToEnd, TooLittleFreeSpaceIsToldBeforeAnythingIsDownloaded) {
  const std::optional<std::wstring> small = SmallDrive();
  if (!small) GTEST_SKIP() << "no small file system here (scripts/with-small-disk needs root)";
  const std::wstring chosen = *small + L"\\inst";
  const std::wstring filler = *small + L"\\filler";
  const RemovedAtTheEnd removeFiller{filler};
  WriteBytes(filler, std::string(16u << 20, 'F'));  // 1016 MiB left of 1032

  fixtures::PackageServer packages(FakePackageBytes());
  FakeRole setup(L"SETUP", {});
  Start(Wide(packages.PackageUrl()));
  const WindowHandle main = Window(L"MainWnd");
  ASSERT_NE(main, 0u);
  ChooseFolder(main, chosen);
  ClickAt(main, MainWnd::kCustomInstall);

  const WindowHandle message = Window(L"MessageBox2Wnd");
  ASSERT_NE(message, 0u);
  ExpectShows(message, L"MessageBox2Wnd.xml", L"磁盘空间不足，请至少保留1GB可用空间后再安装", L"温馨提示");
  Shot(message, L"fault-little-space-message");
  ClickAt(message, kMessage2Close);
  ASSERT_TRUE(Gone(message));
  // Still the custom page, its install button usable again: a second try is
  // told the same.
  ASSERT_TRUE(TestSupport::WaitForColour(main, MainWnd::kFolderButton, MainWnd::kFolderButtonBlue));
  ClickAt(main, MainWnd::kCustomInstall);
  const WindowHandle again = Window(L"MessageBox2Wnd");
  ASSERT_NE(again, 0u);
  ClickAt(again, kMessage2Close);
  ASSERT_TRUE(Gone(again));
  CloseAsking(main);
  EXPECT_EQ(ExitCode(), 0);

  EXPECT_TRUE(packages.PackageRequests().empty());
  EXPECT_TRUE(setup.RecordedCommandLines().empty());
  ExpectNothingInstalled(chosen + L"\\PXVideoTools");
  const std::vector<std::string> funnel = Funnel();
  EXPECT_EQ(Count(funnel, "task 下载器启动"), 0);
  EXPECT_EQ(Count(funnel, "view 安装中"), 0);
}

}  // namespace
