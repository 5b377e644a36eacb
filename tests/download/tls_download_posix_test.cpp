// Certificate verification stays on for both HTTP clients: a server whose
// self-signed certificate nobody vouches for is refused, and trusted once
// the test names that certificate as the authority. (Native only: the
// Windows build's test server has no TLS.)
#include <gtest/gtest.h>

#include "download/curl_client.h"
#include "download/mt_curl_downloader.h"
#include "download/tls_trust.h"
#include "download_test_support.h"
#include "support/test_files.h"

namespace {

using namespace download_test;
constexpr uint64_t kMiB = 1048576;
constexpr int kPeerNotVerified = 60;

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Names the server's certificate as the only authority while it lives.
class TrustedAuthority {
 public:
  explicit TrustedAuthority(const std::string& pem) { SetTrustedAuthorityFile(pem); }
  ~TrustedAuthority() { SetTrustedAuthorityFile(""); }
};

class TlsDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureCurl(); }
  TempFolder folder_;
  std::wstring Destination() const { return folder_.File(L"setup.exe"); }
};

TEST_F(TlsDownloadTest, TheSingleConnectionClientRefusesAnUnknownCertificate) {
  fixtures::PackageServer server(kMiB, fixtures::PackageServer::Scheme::Https);
  DiagCapture diag;
  CurlClient refused(Wide(server.PackageUrl()), Destination(), nullptr, nullptr);
  EXPECT_EQ(refused.Start(), CurlClient::kSizeUnknown);
  EXPECT_EQ(Count(server.PackageRequests(), "GET"), 0u);
  size_t verificationFailures = 0;
  for (const DiagMessage& line : Messages(diag))
    verificationFailures += line.function == L"CurlClient::Head" &&
                            line.message.rfind(L"error:" + std::to_wstring(kPeerNotVerified) + L":", 0) == 0;
  EXPECT_GE(verificationFailures, 1u);

  TrustedAuthority trust(server.CertificateFile());
  CurlClient trusted(Wide(server.PackageUrl()), Destination(), nullptr, nullptr);
  ASSERT_EQ(trusted.Start(), 0);
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
}

TEST_F(TlsDownloadTest, TheSegmentedDownloaderRefusesAnUnknownCertificate) {
  fixtures::PackageServer server(2 * 10485760 + 3, fixtures::PackageServer::Scheme::Https);
  const std::wstring url = Wide(server.PackageUrl());
  {
    Notes notes;
    CMTCurlDownloader downloader(notes.Callback(), url, Destination());
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
    EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_FAIL}));
    EXPECT_EQ(notes.All().back().value, 0.0);
    EXPECT_TRUE(server.PackageRequests().empty());  // not even the header request got through
  }
  TrustedAuthority trust(server.CertificateFile());
  Notes notes;
  {
    CMTCurlDownloader downloader(notes.Callback(), url, Destination());
    downloader.StartDownload();
    ASSERT_TRUE(notes.WaitForEnds(1));
  }
  EXPECT_EQ(notes.Codes(), (std::vector<int>{DL_CODE_START, DL_CODE_SUCCESS}));
  EXPECT_EQ(Count(server.PackageRequests(), "GET"), 2u);
  EXPECT_TRUE(HoldsPackage(Destination(), server.Size()));
}

}  // namespace
