/*
 * Tests how a user property's kind and value type choose a profile action, or a refusal. The
 * SdkTest fixture starts a core with the device id "device-1". Every call must either queue
 * exactly one profile record, or throw a QzException from the unit "NativeUserTracker" that names
 * the refusing function and leaves the queue unchanged. Sent checks both outcomes, and the
 * catalogue tests show that a property's name alone can fix its kind.
 */
#include "analytics/user_properties.h"

#include <gtest/gtest.h>

#include <functional>

#include "analytics/core/sdk_fixture.h"
#include "analytics/qz_exception.h"

namespace {

using namespace kelvra::usage;
using Kind = UserPropertyKind;

class UserProperties : public SdkTest {
 protected:
  // The assertion aborts the test when the core fails to start, so no case runs without one.
  void SetUp() override { ASSERT_TRUE(Start("device-1")); }

  // The one record the call queued, or null with the refusal in `error`.
  Json::Value Sent(const std::function<void()>& call, std::string* error = nullptr, std::string* operation = nullptr) {
    // Counted first, so that both a refusal and a success can be checked against the length before
    // the call.
    const size_t before = QueuedTexts().size();
    try {
      call();
    } catch (const QzException& refused) {
      EXPECT_EQ(refused.unit(), "NativeUserTracker");
      if (error) *error = refused.what();
      if (operation) *operation = refused.operation();
      // A refusal must not have queued anything.
      EXPECT_EQ(QueuedTexts().size(), before);
      return Json::Value();
    }
    const std::vector<Json::Value> queued = Queued();
    EXPECT_EQ(queued.size(), before + 1);
    // A null record lets the caller's field checks fail when nothing was queued, instead of
    // indexing an empty list.
    return queued.empty() ? Json::Value() : queued.back();
  }
};

// Strings cannot be incremented, numbers (whole or fractional) cannot be appended, and date-times
// can neither be incremented nor appended. Each refusal carries the message and the function name
// listed in its case.
TEST_F(UserProperties, KindAndValueGiveTheProfileAction) {
  struct Case {
    std::function<void()> call;
    const char* action;  // null: refused with `error`
    const char* error;
    const char* operation;
  };
  const std::string n = "p";
  const Case cases[] = {
      {[&] { ProfileUserPropertyString(Kind::SetOnce, n, "v"); }, "profile_set_once", nullptr, nullptr},
      {[&] { ProfileUserPropertyString(Kind::Increment, n, "v"); }, nullptr,
       "user property [p] is string type value, it cannot be accumulated!", "ProfileUserPropertyString"},
      {[&] { ProfileUserPropertyString(Kind::Set, n, "v"); }, "profile_set", nullptr, nullptr},
      {[&] { ProfileUserPropertyString(Kind::Append, n, "v"); }, "profile_append", nullptr, nullptr},
      {[&] { ProfileUserPropertyNumber(Kind::SetOnce, n, int32_t{2}); }, "profile_set_once", nullptr, nullptr},
      {[&] { ProfileUserPropertyNumber(Kind::Increment, n, int32_t{2}); }, "profile_increment", nullptr, nullptr},
      {[&] { ProfileUserPropertyNumber(Kind::Set, n, 2.5); }, "profile_set", nullptr, nullptr},
      {[&] { ProfileUserPropertyNumber(Kind::Increment, n, 2.5); }, "profile_increment", nullptr, nullptr},
      {[&] { ProfileUserPropertyNumber(Kind::Append, n, int32_t{2}); }, nullptr,
       "user property [p] is number value, it cannot be append to list!", "ProfileUserPropertyNumber"},
      {[&] { ProfileUserPropertyNumber(Kind::Append, n, 2.5); }, nullptr,
       "user property [p] is number value, it cannot be append to list!", "ProfileUserPropertyNumber"},
      {[&] { ProfileUserPropertyDateTime(Kind::SetOnce, n, 1000); }, "profile_set_once", nullptr, nullptr},
      {[&] { ProfileUserPropertyDateTime(Kind::Set, n, 1000); }, "profile_set", nullptr, nullptr},
      {[&] { ProfileUserPropertyDateTime(Kind::Increment, n, 1000); }, nullptr,
       "user property [p] is boolean value, it cannot be accumulative!", "ProfileUserPropertyDateTime"},
      {[&] { ProfileUserPropertyDateTime(Kind::Append, n, 1000); }, nullptr,
       "user property [p] is boolean value, it cannot be append to list!", "ProfileUserPropertyDateTime"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string error, operation;
    // A refusal fills error and operation. A success leaves them empty and returns the queued
    // record.
    const Json::Value record = Sent(c.call, &error, &operation);
    if (c.action) {
      EXPECT_EQ(record["type"].asString(), c.action) << "case " << i;
      EXPECT_TRUE(record["properties"].isMember("p")) << "case " << i;
    } else {
      EXPECT_EQ(error, c.error) << "case " << i;
      EXPECT_EQ(operation, c.operation) << "case " << i;
    }
  }
}

TEST_F(UserProperties, TheCatalogueDecides) {
  // Known names map to a fixed kind; an unknown name gives nullopt.
  EXPECT_EQ(CatalogueKind("$first_visit_time"), Kind::SetOnce);
  EXPECT_EQ(CatalogueKind("qz_consumption"), Kind::Increment);
  EXPECT_EQ(CatalogueKind("qz_last_paid_date"), Kind::Set);
  EXPECT_EQ(CatalogueKind("qz_nickname"), std::nullopt);

  std::string error, operation;
  // A name that is not in the catalogue is refused before its value is looked at.
  Sent([] { ProfileUserPropertyString("qz_nickname", "x"); }, &error, &operation);
  EXPECT_EQ(error, "Not supported user property [qz_nickname]!");
  EXPECT_EQ(operation, "ProfileUserPropertyString");
  // The catalogue gives qz_paid_count the Increment kind, so a string value for it is refused like
  // an explicit Increment.
  Sent([] { ProfileUserPropertyString("qz_paid_count", "x"); }, &error);
  EXPECT_EQ(error, "user property [qz_paid_count] is string type value, it cannot be accumulated!");

  // With a number, the catalogue's Increment kind gives a profile_increment record.
  const Json::Value paid = Sent([] { ProfileUserPropertyNumber("qz_paid_count", int32_t{1}); });
  EXPECT_EQ(paid["type"].asString(), "profile_increment");
  EXPECT_EQ(paid["properties"]["qz_paid_count"].asInt(), 1);
  // A profile record carries no presets.
  EXPECT_FALSE(paid["properties"].isMember("$lib"));

  // Milliseconds become a date-time of seconds and the rest.
  const Json::Value visit = Sent([] { ProfileUserPropertyDateTime("qz_last_visit_date", 1700000000123); });
  EXPECT_EQ(visit["type"].asString(), "profile_set");
  // 1700000000123 ms is split into 1700000000 s and 123 ms. The text is 23 characters long, and
  // everything after the first 19 is ".123".
  const std::string text = visit["properties"]["qz_last_visit_date"].asString();
  ASSERT_EQ(text.size(), 23u) << text;
  EXPECT_EQ(text.substr(19), ".123");
}

}  // namespace
