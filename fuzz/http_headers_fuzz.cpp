// The HTTP clients' header handling: a download asks a server on 127.0.0.1
// whose first answer (status line, headers, anything after them) is the fuzz
// input. Any "Location" the input holds is taken out, so no request leaves
// the loopback address; an odd first byte puts in one that leads to the
// server's own "/final", a large package's header. The first byte's next two
// bits choose who asks: the single-connection client (0 and 3), the
// segmented downloader's header request (1), or one of its parts asking for
// a range (2; its fourth bit starts the range at 1 MiB instead of 0).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "download/curl_client.h"
#include "download/download_part.h"
#include "download/mt_curl_downloader.h"
#include "raw_http_server.h"
#include "support/test_files.h"
#include "utils/files.h"
#include "utils/text_convert.h"

namespace {

bool NamesLocation(std::string_view line) {
  static constexpr std::string_view kWord = "location";
  for (size_t at = 0; at + kWord.size() <= line.size(); ++at) {
    size_t i = 0;
    while (i < kWord.size() && std::tolower(static_cast<unsigned char>(line[at + i])) == kWord[i]) ++i;
    if (i == kWord.size()) return true;
  }
  return false;
}

// The input's lines without those naming a location or continuing another
// line (a folded header could be one).
std::string WithoutLocations(std::string_view input, bool redirect) {
  std::string answer;
  bool first = true;
  while (!input.empty()) {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end == std::string_view::npos ? input.size() : end + 1);
    input.remove_prefix(line.size());
    if (NamesLocation(line) || (!first && (line[0] == ' ' || line[0] == '\t'))) continue;
    answer += line;
    if (first && redirect) answer += "Location: /final\r\n";
    first = false;
  }
  return answer;
}

// The segmented downloader's events go nowhere: only its requests are fuzzed.
void IgnoreEvent(int, double, const std::wstring&) {}

// One part of a segmented download, two megabytes from `from`, asked for once.
void AskForARange(const std::wstring& url, const std::wstring& package, int64_t from) {
  CMTCurlDownloader downloader(IgnoreEvent, url, package);
  DownloadPartNode part;
  part.path = downloader.PartPath(0);
  part.file = Utils::OpenFileStream(part.path, L"ab+");
  part.handle = curl_easy_init();
  part.address = Utils::WideToNarrow(url, Utils::kUtf8CodePage);
  part.position = from;
  part.end = from + (2 << 20) - 1;
  if (part.file && part.handle) downloader.downloadExe(&part);
  part.Release();
  Utils::RemoveFile(part.path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::RawHttpServer* server = [] {
    // Nothing goes through a proxy the environment may name.
    setenv("no_proxy", "*", 1);
    setenv("NO_PROXY", "*", 1);
    curl_global_init(CURL_GLOBAL_ALL);
    return new fuzz::RawHttpServer("HTTP/1.1 200 OK\r\nContent-Length: 2097152\r\n\r\n");
  }();
  static const TempFolder folder;
  if (size == 0) return 0;
  server->SetAnswer(WithoutLocations({reinterpret_cast<const char*>(data) + 1, size - 1}, data[0] & 1));

  const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(server->Port()) + L"/";
  const std::wstring package = folder.File(L"package.exe");
  switch ((data[0] >> 1) & 3) {
    case 1: {
      CMTCurlDownloader downloader(IgnoreEvent, url, package);
      downloader.getRealDownloadUrl(Utils::WideToNarrow(url, Utils::kUtf8CodePage));
      break;
    }
    case 2:
      AskForARange(url, package, (data[0] & 8) ? 1 << 20 : 0);
      break;
    default: {
      CurlClient client(url, package, nullptr, nullptr);
      client.Start();
    }
  }
  // Nothing carries over to the next input (a part file would be resumed).
  Utils::RemoveFile(package);
  Utils::RemoveFile(package + L".part");
  return 0;
}
