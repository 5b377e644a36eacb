// How fast a package comes down: the single-connection and the segmented
// downloader (transfer, join and digest check) against curl's own command
// line followed by md5sum, on the same loopback server in the same run; the
// two downloaders against each other with every connection throttled, where
// two connections should nearly halve the time; the share of the segmented
// download spent joining its parts (with the later part's digest, which runs
// beside the copy); GetFileMd5 against md5sum on one file;
// and the peak memory of a download for two package sizes, which should not
// differ.
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "utils/diag_tap.h"
#include "download/curl_downloader.h"
#include "download/file_md5.h"
#include "download/mt_curl_downloader.h"
#include "fixtures/package_server.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint64_t kMiB = 1048576;
constexpr int kRounds = 5;
constexpr int kThrottledRounds = 3;
constexpr int kDigestRounds = 3;

double Seconds(Clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

std::filesystem::path Scratch() {
  auto path = std::filesystem::temp_directory_path() / ("kelvra-download-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(path);
  return path;
}

// Runs a shell command; its standard output, or empty on failure.
std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char block[256];
  while (std::fgets(block, sizeof block, pipe)) output += block;
  return pclose(pipe) == 0 ? output : std::string();
}

// One download with a downloader; seconds, or a negative value on failure.
template <typename Downloader>
double DownloadOnce(const std::string& url, const std::filesystem::path& destination) {
  std::mutex mutex;
  std::condition_variable changed;
  int final = 0;
  Clock::time_point begun;
  {
    Downloader downloader(
        [&](int code, double, const std::wstring&) {
          if (code != DL_CODE_SUCCESS && code != DL_CODE_FAIL) return;
          std::lock_guard lock(mutex);
          final = code;
          changed.notify_all();
        },
        std::wstring(url.begin(), url.end()), destination.wstring());
    begun = Clock::now();
    downloader.StartDownload();
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::minutes(5), [&] { return final != 0; });
  }
  return final == DL_CODE_SUCCESS ? Seconds(Clock::now() - begun) : -1.0;
}

// When a download's transfer ended (the single-connection client's last
// attempt, or the segmented download's last part) and when the segmented
// download's join was done, read from the diagnostic lines as they are written.
struct PhaseWatch {
  std::mutex mutex;
  Clock::time_point transferred, joined;
  static void Observe(const wchar_t* text, void* self) {
    auto* watch = static_cast<PhaseWatch*>(self);
    const std::wstring line(text);
    std::lock_guard lock(watch->mutex);
    if ((line.find(L"(CMTCurlDownloader::downloadExe)") != std::wstring::npos &&
         line.find(L"curl_easy_cleanup") != std::wstring::npos) ||
        (line.find(L"(CurlClient::Start)") != std::wstring::npos &&
         line.find(L"end download") != std::wstring::npos))
      watch->transferred = Clock::now();
    if (line.find(L"partPath::") != std::wstring::npos) watch->joined = Clock::now();
  }
};

// A download with its phases: whole seconds, transfer seconds, join seconds.
struct Timed {
  double whole = -1, transfer = 0, join = 0;
};

template <typename Downloader>
Timed DownloadTimed(const std::string& url, const std::filesystem::path& destination) {
  PhaseWatch watch;
  SetDiagObserver(&PhaseWatch::Observe, &watch);
  const auto begun = Clock::now();
  Timed timed;
  timed.whole = DownloadOnce<Downloader>(url, destination);
  SetDiagObserver(nullptr, nullptr);
  timed.transfer = Seconds(watch.transferred - begun);
  if (watch.joined > watch.transferred) timed.join = Seconds(watch.joined - watch.transferred);
  return timed;
}

// Before each timed download: the previous file gone and every dirty page
// written, so no download pays for the write-back of the one before it.
void Settle(const std::filesystem::path& destination) {
  std::filesystem::remove(destination);
  sync();
}

struct Best {
  double value = 0;
  void Add(double v) { value = std::max(value, v); }
};

long PeakRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main() {
  curl_global_init(CURL_GLOBAL_ALL);
  const std::filesystem::path folder = Scratch();
  const auto destination = folder / "setup.exe";

  {
    fixtures::PackageServer server(256 * kMiB);
    const std::string url = server.PackageUrl();
    const double mib = static_cast<double>(server.Size()) / kMiB;
    std::printf("download of %.0f MiB over loopback, %d rounds (MiB/s)\n", mib, kRounds);
    Best single, segmented, peer;
    double fastestSegmented = 0, fastestShare = 0, leastShare = 1, mostShare = 0;
    for (int round = 0; round < kRounds; ++round) {
      // Each round starts with another contestant, so none always follows
      // the previous round's writes.
      double one = -1, peerSeconds = -1;
      Timed two;
      std::string digest;
      for (int turn = 0; turn < 3; ++turn) {
        Settle(destination);
        switch ((round + turn) % 3) {
          case 0:
            one = DownloadOnce<CCurlDownloader>(url, destination);
            break;
          case 1:
            two = DownloadTimed<CMTCurlDownloader>(url, destination);
            break;
          default: {
            const auto peerBegun = Clock::now();
            digest = Run("curl -s -o '" + destination.string() + "' '" + url + "' && md5sum '" +
                         destination.string() + "'");
            peerSeconds = Seconds(Clock::now() - peerBegun);
          }
        }
      }
      std::filesystem::remove(destination);
      if (one <= 0 || two.whole <= 0 || digest.rfind(server.Md5(), 0) != 0) {
        std::printf("  round %d failed\n", round + 1);
        continue;
      }
      const double share = two.join / two.whole;
      single.Add(mib / one);
      segmented.Add(mib / two.whole);
      peer.Add(mib / peerSeconds);
      leastShare = std::min(leastShare, share);
      mostShare = std::max(mostShare, share);
      if (mib / two.whole > fastestSegmented) {
        fastestSegmented = mib / two.whole;
        fastestShare = share;
      }
      std::printf("  round %d: CCurlDownloader %8.1f   CMTCurlDownloader %8.1f (join %.0f %%, %.2f s)   "
                  "curl -o + md5sum %8.1f\n",
                  round + 1, mib / one, mib / two.whole, 100 * share, two.join, mib / peerSeconds);
    }
    if (peer.value > 0) {
      std::printf("  best: single %.1f, segmented %.1f, curl+md5sum %.1f MiB/s\n", single.value, segmented.value,
                  peer.value);
      std::printf("  single / curl+md5sum %.2f (target >= 0.95), segmented / curl+md5sum %.2f (target >= 0.95)\n",
                  single.value / peer.value, segmented.value / peer.value);
      std::printf("  segmented / single %.2f (target >= 0.90); join share %.0f %% in the fastest segmented "
                  "download, %.0f-%.0f %% over the rounds\n",
                  segmented.value / single.value, 100 * fastestShare, 100 * leastShare, 100 * mostShare);
    }
  }

  {
    constexpr uint64_t kRate = 40 * kMiB;
    fixtures::PackageServer server(256 * kMiB);
    server.Throttle(kRate);
    const std::string url = server.PackageUrl();
    const double mib = static_cast<double>(server.Size()) / kMiB;
    std::printf("download of %.0f MiB at %llu MiB/s per connection, %d rounds (MiB/s)\n", mib,
                static_cast<unsigned long long>(kRate / kMiB), kThrottledRounds);
    Best single, segmented, singleTransfer, segmentedTransfer;
    for (int round = 0; round < kThrottledRounds; ++round) {
      Settle(destination);
      const Timed one = DownloadTimed<CCurlDownloader>(url, destination);
      Settle(destination);
      const Timed two = DownloadTimed<CMTCurlDownloader>(url, destination);
      if (one.whole <= 0 || two.whole <= 0) {
        std::printf("  round %d failed\n", round + 1);
        continue;
      }
      single.Add(mib / one.whole);
      segmented.Add(mib / two.whole);
      singleTransfer.Add(mib / one.transfer);
      segmentedTransfer.Add(mib / two.transfer);
      std::printf("  round %d: CCurlDownloader %8.1f   CMTCurlDownloader %8.1f   ratio %.2f"
                  "   (transfers alone: ratio %.2f; join %.2f s, %.0f %%)\n",
                  round + 1, mib / one.whole, mib / two.whole, one.whole / two.whole, one.transfer / two.transfer,
                  two.join, 100 * two.join / two.whole);
    }
    if (single.value > 0) {
      std::printf("  best: segmented / single %.2f (target >= 1.80); transfers alone %.2f\n",
                  segmented.value / single.value, segmentedTransfer.value / singleTransfer.value);
    }
  }

  {
    const auto file = folder / "digest.bin";
    {
      std::ofstream out(file, std::ios::binary);
      std::vector<char> block(kMiB);
      for (uint64_t offset = 0; offset < 512 * kMiB; offset += kMiB) {
        fixtures::PackageBytes(offset, block.size(), block.data());
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
      }
    }
    std::printf("digest of a 512 MiB file, %d rounds (MiB/s)\n", kDigestRounds);
    double bestOurs = 0, bestPeer = 0;
    for (int round = 0; round < kDigestRounds; ++round) {
      auto begun = Clock::now();
      const std::string mine = GetFileMd5(file.wstring());
      const double ourSeconds = Seconds(Clock::now() - begun);
      begun = Clock::now();
      const std::string peer = Run("md5sum '" + file.string() + "'");
      const double peerSeconds = Seconds(Clock::now() - begun);
      const bool same = !mine.empty() && peer.rfind(mine, 0) == 0;
      bestOurs = std::max(bestOurs, 512 / ourSeconds);
      bestPeer = std::max(bestPeer, 512 / peerSeconds);
      std::printf("  round %d: GetFileMd5 %8.1f   md5sum %8.1f   ratio %.2f%s\n", round + 1,
                  512 / ourSeconds, 512 / peerSeconds, peerSeconds / ourSeconds,
                  same ? "" : "   DIGESTS DIFFER");
    }
    std::printf("  best: %.1f vs %.1f MiB/s, ratio %.2f (target >= 0.90)\n", bestOurs, bestPeer,
                bestOurs / bestPeer);
    std::filesystem::remove(file);
  }

  std::printf("peak resident memory during one download (KiB)\n");
  for (uint64_t size : {64 * kMiB, 256 * kMiB}) {
    fixtures::PackageServer server(size);
    const std::string url = server.PackageUrl();  // digest computed before the measurement
    std::filesystem::remove(destination);
    ResetPeakRss();
    const long before = PeakRssKiB();
    const double seconds = DownloadOnce<CCurlDownloader>(url, destination);
    std::printf("  %3llu MiB package: peak %ld KiB (%ld before)%s\n",
                static_cast<unsigned long long>(size / kMiB), PeakRssKiB(), before,
                seconds > 0 ? "" : "   DOWNLOAD FAILED");
  }

  std::filesystem::remove_all(folder);
  curl_global_cleanup();
  return 0;
}
