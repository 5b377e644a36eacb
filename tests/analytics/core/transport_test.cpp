/*
 * Checks the batch upload path. EncodeBatch gzips a JSON batch, Base64-encodes it, percent-encodes
 * it and wraps it as a "data_list=...&gzip=1" form body. SendBatch and PostForm post that body to
 * a local CollectServer. ReferenceGzip gives the exact bytes to compare the compression against.
 * The Transport fixture gives each test a fresh server and clears the remembered send status in
 * TearDown, because that status outlives a single test and would otherwise break the initial
 * EXPECT_FALSE of the next one.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <random>

#include "analytics/core/batch_encoding.h"
#include "analytics/core/batch_sender.h"
#include "analytics/core/form_post.h"
#include "analytics/core/send_status.h"
#include "fixtures/batch_decoding.h"
#include "fixtures/collect_server.h"
#include "support/diag_capture.h"
#include "support/standard_error_capture.h"

namespace {

using namespace usage_analytics;

// What zlib itself makes of `text` with the batch parameters, in one call.
std::string ReferenceGzip(const std::string& text) {
  z_stream stream{};
  // Level 9, memLevel 8, and windowBits 31 (15 plus 16, which makes zlib write a gzip wrapper
  // instead of a zlib one).
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound is the worst-case size; the 64 spare bytes let one Z_FINISH call complete. With
  // too small a buffer deflate would not return Z_STREAM_END.
  std::string out(deflateBound(&stream, text.size()) + 64, '\0');
  // zlib's next_in is not const, so the cast is only needed to fit the API; deflate only reads the
  // input.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // Trim the buffer to the bytes actually written.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST(BatchEncoding, EmptyBatchBody) {
  const std::optional<std::string> body = EncodeBatch("[]");
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "data_list=" + PercentEncode(Base64Encode(ReferenceGzip("[]"))) + "&gzip=1");

  // Strip the 10 characters of "data_list=" and the 7 of "&gzip=1" to keep only the encoded
  // payload.
  const std::string encoded = body->substr(10, body->size() - 10 - 7);
  const std::optional<std::string> gzip = fixtures::Base64Decode(*fixtures::PercentDecode(encoded));
  ASSERT_TRUE(gzip);
  // The gzip header: magic, deflate, no flags; 22 bytes in all, so the
  // Base64 text ends in two pad characters, sent percent-encoded.
  ASSERT_EQ(gzip->size(), 22u);
  EXPECT_EQ(gzip->substr(0, 4), std::string("\x1f\x8b\x08\x00", 4));
  // 13 characters are two "%3D" escapes (6) plus "&gzip=1" (7).
  EXPECT_EQ(body->substr(body->size() - 13), "%3D%3D&gzip=1");
  // "H4sI" is the Base64 form of the first three gzip header bytes, so every body starts this way.
  EXPECT_EQ(body->substr(0, 14), "data_list=H4sI");
  EXPECT_EQ(fixtures::DecodeBatchBody(*body), "[]");
}

TEST(BatchEncoding, LargeBatchesPassThroughSeveralChunks) {
  // A fixed seed keeps the 120000-character text the same on every run.
  std::mt19937 random(7);
  std::string text;
  // Characters are spread over 90 printable values, random enough that the compressed output stays
  // large.
  for (int i = 0; i < 120000; ++i) text += static_cast<char>('!' + random() % 90);
  const std::optional<std::string> gzip = GzipCompress(text);
  ASSERT_TRUE(gzip);
  // The output spans more than two 32768-byte buffers, and it must still equal zlib's one-call
  // result byte for byte.
  EXPECT_GT(gzip->size(), 32768u * 2);
  EXPECT_EQ(*gzip, ReferenceGzip(text));
  EXPECT_EQ(fixtures::DecodeBatchBody(*EncodeBatch(text)), text);
}

TEST(BatchEncoding, Base64AndPercentEncoding) {
  const std::pair<const char*, const char*> base64[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+/+/"}};
  // The vectors cover two pad characters, one pad character, no padding, and the '+' and '/'
  // characters.
  for (const auto& [bytes, text] : base64) EXPECT_EQ(Base64Encode(bytes), text) << text;
  // Letters, digits and "-._~" pass through unchanged. '+', '/', '=', space, each byte of the
  // UTF-8 é, and '%' itself become upper-case %XX escapes.
  EXPECT_EQ(PercentEncode("aZ09-._~+/= \xC3\xA9%"), "aZ09-._~%2B%2F%3D%20%C3%A9%25");
}

class Transport : public ::testing::Test {
 protected:
  // Runs after every test so the next test again starts from a false status.
  void TearDown() override { SetLastSendSucceeded(false); }
  fixtures::CollectServer server_;
};

TEST_F(Transport, SuccessIsStatus200AndIsRemembered) {
  EXPECT_FALSE(LastSendSucceeded());
  // With no programmed answer the server replies 200, which is what counts as success.
  EXPECT_TRUE(SendBatch(server_.Url(), "[{\"a\":1}]"));
  EXPECT_TRUE(LastSendSucceeded());
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The server decodes the form body back into JSON records, which proves the batch arrived
  // intact.
  EXPECT_EQ(requests[0].records[0]["a"].asInt(), 1);
}

TEST_F(Transport, RedirectsAreNotFollowed) {
  // A 302 is reported as the result, and the server sees one request only, so PostForm never goes
  // to the Location.
  server_.AnswerWith({302});
  const PostResponse response = PostForm(server_.Url(), "data_list=&gzip=1");
  EXPECT_EQ(response.code, 302);
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(Transport, ServerDownFailsQuicklyWithLibcurlsReason) {
  const fixtures::RefusingPort refusing;
  const std::string url = refusing.Url();
  // Preset to true so the test shows that a failed send clears the status.
  SetLastSendSucceeded(true);
  DiagCapture diag;
  StandardErrorCapture errors;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendBatch(url, "[]"));
  // The failure must come well before the three-second stall limit tested below.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
  EXPECT_FALSE(LastSendSucceeded());
  const std::string prefix = "UsageAnalytics SDK send failed: ";
  const std::string text = errors.Text();
  // The message must hold more than the prefix and its newline, so libcurl's reason is included.
  ASSERT_GT(text.size(), prefix.size() + 1);
  EXPECT_EQ(text.substr(0, prefix.size()), prefix);
  EXPECT_EQ(text.back(), '\n');
  // The diagnostic channel gets a fixed line without the reason; only standard error carries the
  // reason text.
  EXPECT_EQ(diag.Lines(), std::vector<std::wstring>{L"[usage] UsageAnalytics SDK send failed"});
}

TEST_F(Transport, AStalledServerIsGivenUpAfterThreeSeconds) {
  server_.StallAnswers();
  const auto start = std::chrono::steady_clock::now();
  const PostResponse response = PostForm(server_.Url(), "data_list=&gzip=1");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Released only after measuring, so the server's pending answer cannot shorten the measured
  // wait.
  server_.ReleaseStalled();
  // -1 means no HTTP status was received; the body then holds the error text instead of a
  // response.
  EXPECT_EQ(response.code, -1);
  EXPECT_FALSE(response.body.empty());
  // The 2500 to 6000 ms window brackets a three-second give-up time with room for scheduling.
  EXPECT_GE(elapsed, std::chrono::milliseconds(2500));
  EXPECT_LT(elapsed, std::chrono::seconds(6));
}

}  // namespace
