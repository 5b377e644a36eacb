// TLS verification of the collection post, against an HTTPS collection
// server with a certificate made for the test (OpenSSL: native only).
#include <gtest/gtest.h>

#include "analytics/core/batch_sender.h"
#include "analytics/core/form_post.h"
#include "analytics/core/send_status.h"
#include "fixtures/tls_collect_server.h"
#include "support/standard_error_capture.h"
#include "support/test_files.h"

namespace {

using namespace usage_analytics;

// Until the test CA file is set, the TLS handshake fails on the certificate, and the error names
// it. The server counts no request, because no HTTP request was sent.
TEST(TransportTls, ASelfSignedServerIsRefusedUntilItsCertificateIsTrusted) {
  TempFolder folder;
  const fixtures::SelfSignedCertificate certificate = fixtures::MakeSelfSignedCertificate(folder.Path());
  const std::unique_ptr<fixtures::CollectServer> server = fixtures::MakeTlsCollectServer(certificate);
  {
    StandardErrorCapture errors;
    EXPECT_FALSE(SendBatch(server->Url(), R"([{"a":1}])"));
    EXPECT_NE(errors.Text().find("certificate"), std::string::npos) << errors.Text();
  }
  EXPECT_EQ(server->RequestCount(), 0u);

  // Trusting the certificate's own file as CA lets the same send succeed.
  SetPostCaFileForTesting(certificate.certificateFile);
  const bool trusted = SendBatch(server->Url(), R"([{"a":2}])");
  // The CA override and the send status are reset before the assertions, so a failing check cannot
  // leak them into later tests.
  SetPostCaFileForTesting("");
  SetLastSendSucceeded(false);
  EXPECT_TRUE(trusted);
  const std::vector<Json::Value> records = server->Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["a"].asInt(), 2);
}

}  // namespace
