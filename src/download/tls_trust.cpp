#include "download/tls_trust.h"

#include <mutex>

namespace {

std::mutex& Guard() {
  static std::mutex mutex;
  return mutex;
}

std::string& AuthorityFile() {
  static std::string path;
  return path;
}

}  // namespace

void SetTrustedAuthorityFile(const std::string& pemPath) {
  std::lock_guard lock(Guard());
  AuthorityFile() = pemPath;
}

CURLcode ApplyTrustedAuthority(CURL* handle) {
  std::string path;
  {
    std::lock_guard lock(Guard());
    path = AuthorityFile();
  }
  // libcurl copies the text, so the local string may go.
  return path.empty() ? CURLE_OK : curl_easy_setopt(handle, CURLOPT_CAINFO, path.c_str());
}
