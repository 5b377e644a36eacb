/*
 * Tests how Sdk turns each public call into one JSON record in its queue, read back through the
 * SdkTest fixture's Start, Queued and QueuedTexts. It checks the member order and shape of track
 * and profile records, and the name and key rules with their error texts. It also covers the
 * handling of $time and $project, presets merged under given properties, sign-up linking of ids,
 * init checks and the track id layout. A final test confirms that records built during concurrent
 * preset changes see each set whole. Calls made with no instance, or with refused input, return
 * false and queue nothing.
 */
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "analytics/core/record_checks.h"
#include "analytics/core/sdk_fixture.h"
#include "support/standard_error_capture.h"

namespace {

using usage_analytics::NewTrackId;
using usage_analytics::NowMilliseconds;
using usage_analytics::PropertiesNode;
using usage_analytics::Sdk;

// Builds a property set of string members from name-value pairs; keys are not checked here, so an
// invalid key is caught only when the set is tracked.
PropertiesNode Props(std::initializer_list<std::pair<const char*, const char*>> texts) {
  PropertiesNode properties;
  for (const auto& [name, value] : texts) properties.SetString(name, value);
  return properties;
}

TEST_F(SdkTest, TrackRecordHasEveryMemberInOrder) {
  ASSERT_TRUE(Start("device-1"));
  const int64_t before = NowMilliseconds();
  ASSERT_TRUE(Sdk::Track("Launch", Props({{"k", "v"}})));
  const int64_t after = NowMilliseconds();

  const std::vector<std::string> texts = QueuedTexts();
  ASSERT_EQ(texts.size(), 1u);
  // Members appear sorted by name, as ObjectNode writes them. Properties always carry $lib and
  // $lib_version beside the given keys, and the lib member adds $lib_method. The track id capture
  // allows one to nine digits because an integer prints without leading zeros.
  const std::regex shape(
      R"(\{"_track_id":(\d{1,9}),"distinct_id":"device-1","event":"Launch",)"
      R"("lib":\{"\$lib":"cpp","\$lib_method":"code","\$lib_version":"0\.9"\},)"
      R"("properties":\{"\$lib":"cpp","\$lib_version":"0\.9","k":"v"\},"time":(\d+),"type":"track"\})");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(texts[0], match, shape)) << texts[0];
  // The second capture is the record time in milliseconds; it must fall between the clock readings
  // taken around the call.
  const int64_t time = std::stoll(match[2].str());
  EXPECT_GE(time, before);
  EXPECT_LE(time, after);
}

TEST_F(SdkTest, NothingHappensWithoutAnInstance) {
  EXPECT_FALSE(Sdk::Track("Launch", PropertiesNode()));
  EXPECT_FALSE(Sdk::ProfileSet("a", "b"));
  EXPECT_FALSE(Sdk::TrackSignup("user"));
  EXPECT_FALSE(Sdk::Flush());
  // RegisterSuperProperties returns nothing, so the only check is that it creates no instance.
  Sdk::RegisterSuperProperties(Props({{"a", "b"}}));
  EXPECT_EQ(Sdk::Instance(), nullptr);
}

struct NameCase {
  std::string name;
  bool accepted;
  const char* reason;  // what follows "The <label> " when refused
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class NameRules : public SdkTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameRules, ApplyToEventNamesAndPropertyKeys) {
  const NameCase& c = GetParam();
  ASSERT_TRUE(Start("device-1"));
  {
    StandardErrorCapture errors;
    EXPECT_EQ(Sdk::Track(c.name, PropertiesNode()), c.accepted);
    // These refusal texts carry no trailing newline, unlike the init and sign-up id messages.
    EXPECT_EQ(errors.Text(), c.accepted ? "" : std::string("The Event Name ") + c.reason);
  }
  {
    PropertiesNode properties;
    // The same name used as a property key: SetNumber stores it without checking, and the key rule
    // is applied at Track, which refuses the whole event.
    properties.SetNumber(c.name, int32_t{1});
    StandardErrorCapture errors;
    EXPECT_EQ(Sdk::Track("Fine", properties), c.accepted);
    EXPECT_EQ(errors.Text(), c.accepted ? "" : std::string("The Property Key ") + c.reason);
  }
  // Accepted names give one record per Track call; refused ones queue nothing.
  EXPECT_EQ(QueuedTexts().size(), c.accepted ? 2u : 0u);
}

const char kTooLong[] = "is empty or too long, max length is 100";
const char kNotAName[] = "need to be a valid variable name.";

INSTANTIATE_TEST_SUITE_P(
    Sdk, NameRules,
    ::testing::Values(NameCase{std::string(100, 'a'), true, ""},
                      NameCase{std::string(101, 'a'), false, kTooLong},
                      NameCase{"$AppStart", true, ""}, NameCase{"_private_9", true, ""},
                      NameCase{"a1$_Z", true, ""}, NameCase{"1st", false, kNotAName},
                      NameCase{"with-hyphen", false, kNotAName},
                      NameCase{"with blank", false, kNotAName},
                      NameCase{"\xC3\xA9t\xC3\xA9", false, kNotAName}));

TEST_F(SdkTest, OneBadPropertyKeyRefusesTheEvent) {
  ASSERT_TRUE(Start("device-1"));
  StandardErrorCapture errors;
  EXPECT_FALSE(Sdk::Track("Launch", Props({{"good", "1"}, {"bad key", "2"}})));
  // Only the bad key is reported; the good key before it does not make the event partly accepted.
  EXPECT_EQ(errors.Text(), "The Property Key need to be a valid variable name.");
  EXPECT_TRUE(QueuedTexts().empty());
}

// SetObject of a property set ignores objects, but SetValue and MergeFrom of
// a plain node can still bring one in; the record check refuses it.
TEST_F(SdkTest, APropertySetHoldingAnObjectRefusesTheEvent) {
  ASSERT_TRUE(Start("device-1"));
  usage_analytics::utils::ObjectNode nested;
  nested.SetObject("inner", Props({{"k", "v"}}));
  PropertiesNode merged = Props({{"good", "1"}});
  merged.MergeFrom(nested);
  PropertiesNode given;
  given.SetValue("inner", usage_analytics::utils::ValueNode::Object(Props({{"k", "v"}})));
  // Both routes end in the same refusal, so the check looks at the stored value type, not at how
  // the value got there.
  for (const PropertiesNode* properties : {&merged, &given}) {
    StandardErrorCapture errors;
    EXPECT_FALSE(Sdk::Track("Launch", *properties));
    EXPECT_EQ(errors.Text(), "The property 'inner' should not be Object type.");
  }
  EXPECT_TRUE(QueuedTexts().empty());
}

// The presets go into every record without the record checks, so a set
// holding an object is refused when it is registered: none of it is merged.
TEST_F(SdkTest, PresetsHoldingAnObjectAreRefused) {
  ASSERT_TRUE(Start("device-1"));
  usage_analytics::utils::ObjectNode nested;
  nested.SetObject("inner", Props({{"k", "v"}}));
  PropertiesNode presets = Props({{"plain", "1"}});
  presets.MergeFrom(nested);
  {
    StandardErrorCapture errors;
    Sdk::RegisterSuperProperties(presets);
    EXPECT_EQ(errors.Text(), "The property 'inner' should not be Object type.");
  }
  ASSERT_TRUE(Sdk::Track("Launch", PropertiesNode()));
  const Json::Value properties = Queued().back()["properties"];
  EXPECT_FALSE(properties.isMember("inner"));
  // The refused registration stored none of its members, so even the plain one is absent, while
  // $lib is still added.
  EXPECT_FALSE(properties.isMember("plain"));
  EXPECT_EQ(properties["$lib"].asString(), "cpp");
}

TEST_F(SdkTest, TimePropertySetsTheRecordTime) {
  ASSERT_TRUE(Start("device-1"));
  PropertiesNode properties;
  // The $time member moves out of properties into time as seconds times 1000 plus milliseconds:
  // 1700000000 and 123 give 1700000000123.
  properties.SetDateTime("$time", 1700000000, 123);
  properties.SetString("k", "v");
  ASSERT_TRUE(Sdk::Track("Launch", properties));
  const std::vector<Json::Value> records = Queued();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["time"].asInt64(), 1700000000123);
  EXPECT_FALSE(records[0]["properties"].isMember("$time"));
  EXPECT_EQ(records[0]["properties"]["k"].asString(), "v");

  StandardErrorCapture errors;
  // A string under $time is refused rather than parsed, so the queue still holds only the first
  // record.
  EXPECT_FALSE(Sdk::Track("Launch", Props({{"$time", "2024-01-01 00:00:00"}})));
  EXPECT_EQ(errors.Text(), "The property '$time' should be DateTime type.");
  EXPECT_EQ(QueuedTexts().size(), 1u);
}

TEST_F(SdkTest, ProjectPropertyBecomesTheProjectMember) {
  ASSERT_TRUE(Start("device-1"));
  ASSERT_TRUE(Sdk::Track("Launch", Props({{"$project", "pc"}})));
  // An empty $project is accepted but produces no project member; $project is removed from
  // properties either way.
  ASSERT_TRUE(Sdk::Track("Launch", Props({{"$project", ""}})));
  {
    PropertiesNode numeric;
    numeric.SetNumber("$project", int32_t{7});
    StandardErrorCapture errors;
    // A non-string $project refuses the event with its own message.
    EXPECT_FALSE(Sdk::Track("Launch", numeric));
    EXPECT_EQ(errors.Text(), "The property '$project' should be String type.");
  }
  const std::vector<Json::Value> records = Queued();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["project"].asString(), "pc");
  EXPECT_FALSE(records[0]["properties"].isMember("$project"));
  EXPECT_FALSE(records[1].isMember("project"));
  EXPECT_FALSE(records[1]["properties"].isMember("$project"));
}

TEST_F(SdkTest, TrackRecordsCarryThePresetsGivenOnesWin) {
  ASSERT_TRUE(Start("device-1"));
  // Registered presets go into every track and installation record until cleared, and a given
  // property of the same name replaces the preset.
  Sdk::RegisterSuperProperties(Props({{"$os", "Windows"}, {"shared", "preset"}}));
  ASSERT_TRUE(Sdk::Track("Launch", Props({{"shared", "given"}})));
  // TrackInstallation adds $ios_install_source as an empty string when it is not given and keeps a
  // given value, as the third and second records show.
  ASSERT_TRUE(Sdk::TrackInstallation("Install", PropertiesNode()));
  ASSERT_TRUE(Sdk::TrackInstallation("Install", Props({{"$ios_install_source", "x"}})));
  Sdk::ClearSuperProperties();
  ASSERT_TRUE(Sdk::Track("Later", PropertiesNode()));

  const std::vector<std::string> texts = QueuedTexts();
  ASSERT_EQ(texts.size(), 4u);
  const Json::Value first = fixtures::ParseJson(texts[0]);
  EXPECT_EQ(first["properties"]["$os"].asString(), "Windows");
  EXPECT_EQ(first["properties"]["shared"].asString(), "given");
  EXPECT_EQ(first["properties"]["$lib"].asString(), "cpp");
  EXPECT_EQ(fixtures::ParseJson(texts[1])["properties"]["$ios_install_source"].asString(), "");
  EXPECT_EQ(fixtures::ParseJson(texts[1])["properties"]["$os"].asString(), "Windows");
  EXPECT_EQ(fixtures::ParseJson(texts[2])["properties"]["$ios_install_source"].asString(), "x");
  // After ClearSuperProperties only the two library members remain, in sorted order.
  EXPECT_NE(texts[3].find(R"("properties":{"$lib":"cpp","$lib_version":"0.9"})"), std::string::npos)
      << texts[3];
}

struct ProfileCase {
  const char* label;
  bool (*operation)();
  const char* type;
  const char* properties;  // the exact "properties" text
};

void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.label; }

class ProfileRecords : public SdkTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileRecords, CarryOnlyTheGivenPropertiesAndTheLoginFlag) {
  const ProfileCase& c = GetParam();
  ASSERT_TRUE(Start("device-1"));
  // The preset is registered only to show that profile records leave it out.
  Sdk::RegisterSuperProperties(Props({{"$os", "Windows"}}));
  ASSERT_TRUE(c.operation());
  Sdk::SetDistinctId("user-7", true);
  ASSERT_TRUE(c.operation());

  const std::vector<std::string> texts = QueuedTexts();
  ASSERT_EQ(texts.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // After the switch to a login id, $is_login_id is added and sorts first because '$' precedes
    // letters, so it is inserted at index 1, just after the opening brace.
    const std::string expected = std::string("\"properties\":") +
                                 (i == 0 ? std::string(c.properties)
                                         : std::string(c.properties).insert(1, "\"$is_login_id\":true,"));
    EXPECT_NE(texts[i].find(expected + ",\"time\":"), std::string::npos) << texts[i];
    EXPECT_NE(texts[i].find(std::string("\"type\":\"") + c.type + "\"}"), std::string::npos);
    // Profile records have no event member, only type, distinct_id, properties and the rest.
    EXPECT_EQ(texts[i].find("\"event\""), std::string::npos);
    EXPECT_NE(texts[i].find(i == 0 ? "\"distinct_id\":\"device-1\"" : "\"distinct_id\":\"user-7\""),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sdk, ProfileRecords,
    ::testing::Values(
        ProfileCase{"SetText", [] { return Sdk::ProfileSet("name", "x"); }, "profile_set", R"({"name":"x"})"},
        ProfileCase{"SetInt", [] { return Sdk::ProfileSet("n", int32_t{-3}); }, "profile_set", R"({"n":-3})"},
        ProfileCase{"SetDouble", [] { return Sdk::ProfileSet("d", 2.5); }, "profile_set", R"({"d":2.5})"},
        ProfileCase{"SetMany", [] { return Sdk::ProfileSet(Props({{"b", "2"}, {"a", "1"}})); },
                    "profile_set", R"({"a":"1","b":"2"})"},
        ProfileCase{"OnceText", [] { return Sdk::ProfileSetOnce("name", "x"); }, "profile_set_once",
                    R"({"name":"x"})"},
        ProfileCase{"OnceInt", [] { return Sdk::ProfileSetOnce("n", int32_t{4}); }, "profile_set_once",
                    R"({"n":4})"},
        ProfileCase{"OnceDouble", [] { return Sdk::ProfileSetOnce("d", 0.5); }, "profile_set_once",
                    R"({"d":0.5})"},
        ProfileCase{"OnceMany", [] { return Sdk::ProfileSetOnce(Props({{"a", "1"}})); },
                    "profile_set_once", R"({"a":"1"})"},
        ProfileCase{"IncrementInt", [] { return Sdk::ProfileIncrement("count", int32_t{1}); },
                    "profile_increment", R"({"count":1})"},
        ProfileCase{"IncrementMany",
                    [] {
                      PropertiesNode p;
                      p.SetNumber("money", 9.5);
                      return Sdk::ProfileIncrement(p);
                    },
                    "profile_increment", R"({"money":9.5})"},
        ProfileCase{"Append", [] { return Sdk::ProfileAppend("tags", {"a", "b"}); }, "profile_append",
                    R"({"tags":["a","b"]})"}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.label); });

TEST_F(SdkTest, SignupLinksThePreviousIdAndSwitchesToTheLoginId) {
  ASSERT_TRUE(Start("device-1"));
  const std::string longLoginId(300, 'u');  // only the previous id is checked
  ASSERT_TRUE(Sdk::TrackSignup(longLoginId));
  ASSERT_TRUE(Sdk::Track("Launch", PropertiesNode()));

  const std::vector<Json::Value> records = Queued();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["type"].asString(), "track_signup");
  EXPECT_EQ(records[0]["event"].asString(), "$SignUp");
  EXPECT_EQ(records[0]["distinct_id"].asString(), longLoginId);
  EXPECT_EQ(records[0]["original_id"].asString(), "device-1");
  EXPECT_EQ(records[0]["properties"]["$lib"].asString(), "cpp");
  // The sign-up record itself has no $is_login_id, though records after it do; later records also
  // lose original_id.
  EXPECT_FALSE(records[0]["properties"].isMember("$is_login_id"));
  EXPECT_EQ(records[1]["distinct_id"].asString(), longLoginId);
  EXPECT_TRUE(records[1]["properties"]["$is_login_id"].asBool());
  EXPECT_FALSE(records[1].isMember("original_id"));

  // Setting an empty id makes the next sign-up fail its check of the previous id, with a
  // newline-ended message.
  Sdk::SetDistinctId("", false);
  StandardErrorCapture errors;
  EXPECT_FALSE(Sdk::TrackSignup("user-2"));
  EXPECT_EQ(errors.Text(), "The Original ID is empty.\n");
}

TEST_F(SdkTest, InitChecksTheDistinctIdAndHappensOnce) {
  {
    StandardErrorCapture errors;
    EXPECT_FALSE(Start(""));
    EXPECT_EQ(errors.Text(), "The Distinct ID is empty.\n");
  }
  {
    StandardErrorCapture errors;
    // 255 bytes is the limit: 256 is refused with the message below, and 255 is accepted further
    // down.
    EXPECT_FALSE(Start(std::string(256, 'd')));
    EXPECT_EQ(errors.Text(), "The Distinct ID is too long, max length is 255.\n");
  }
  EXPECT_EQ(Sdk::Instance(), nullptr);

  ASSERT_TRUE(Start(std::string(255, 'd')));
  // A second Start still reports success but keeps the first instance, so the record below carries
  // the first id and no login flag.
  EXPECT_TRUE(Start("another", "http://127.0.0.1:9/sa", true));
  ASSERT_TRUE(Sdk::Track("Launch", PropertiesNode()));
  const std::vector<Json::Value> records = Queued();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["distinct_id"].asString(), std::string(255, 'd'));
  EXPECT_FALSE(records[0]["properties"].isMember("$is_login_id"));
}

// The id is read as three fields: two digits from a first draw, three from a second, and the last
// four from the millisecond clock. Draws 12 and 345 at a clock ending in 6789 would give
// 123456789.
TEST(TrackId, NineDigitsFromTwoDrawsAndTheClock) {
  for (int i = 0; i < 2000; ++i) {
    const int64_t before = NowMilliseconds();
    const int64_t id = NewTrackId();
    const int64_t after = NowMilliseconds();
    ASSERT_GE(id, 0);
    ASSERT_LT(id, 990000000);                // first draw: 00 to 98
    ASSERT_NE((id / 10000) % 1000, 999);     // second draw: 000 to 998
    const int64_t clock = id % 10000;
    if (before % 10000 <= after % 10000) {   // no wrap of the last four digits
      ASSERT_GE(clock, before % 10000);
      ASSERT_LE(clock, after % 10000);
    }
  }
}

// Records built while the presets change see one whole set: the two
// presets always come from the same registration.
TEST_F(SdkTest, RecordsSeeWholePresetSetsWhileTheyChange) {
  ASSERT_TRUE(Start("device-1"));
  constexpr int kPerThread = 300;
  std::thread registering([] {
    for (int i = 0; i < 200; ++i) {
      const char* value = i % 2 ? "odd" : "even";
      Sdk::RegisterSuperProperties(Props({{"p1", value}, {"p2", value}}));
      // Switching the distinct id every 50 rounds adds identity changes to the race with the
      // preset registrations.
      if (i % 50 == 0) Sdk::SetDistinctId(i % 100 ? "device-1" : "device-2", false);
    }
  });
  std::vector<std::thread> tracking;
  for (int t = 0; t < 2; ++t)
    tracking.emplace_back([] {
      for (int i = 0; i < kPerThread; ++i) Sdk::Track("Tick", PropertiesNode());
    });
  registering.join();
  for (std::thread& thread : tracking) thread.join();

  const std::vector<Json::Value> records = Queued();
  // Every Track call succeeds here, so both threads' records are all queued.
  ASSERT_EQ(records.size(), 2u * kPerThread);
  for (const Json::Value& record : records) {
    const Json::Value& properties = record["properties"];
    ASSERT_EQ(properties.isMember("p1"), properties.isMember("p2"));
    // Records built before the first registration have neither member, which passes too because
    // both are absent.
    ASSERT_EQ(properties["p1"], properties["p2"]);
  }
}

}  // namespace
