/*
 * Tests the usage tracker end to end against the local collecting server that the TrackerTest
 * fixture provides. Each test builds a tracker, either through CreateUsageTracker (the facade) or
 * as a UsageTrackerImpl followed by Start. It then tracks events and ends the tracker so that
 * deferred records are delivered. Finally it checks three things: what the server received, what
 * is still queued in the consumer of the process-wide Sdk instance, and the values written to the
 * stored state. Immediate events and logins are delivered on threads of their own, so those tests
 * wait with WaitForDeliveryThreads before they read the records.
 */
#include "analytics/usage_tracker.h"

#include <gtest/gtest.h>

#include "analytics/system_facts.h"
#include "analytics/tracker_fixture.h"
#include "analytics/usage_tracker_impl.h"
#include "analytics/usage_tracker_wrapper.h"
#include "fixtures/batch_decoding.h"
#include "support/standard_error_capture.h"
#include "utils/files.h"

namespace {

using namespace kelvra::usage;
using usage_analytics::Sdk;

// Parses each text still queued in the running core's consumer into JSON. It returns an empty list
// when no core exists, so tests can call it after a shutdown.
std::vector<Json::Value> QueuedRecords() {
  std::vector<Json::Value> records;
  if (const auto sdk = Sdk::Instance())
    for (const std::string& text : sdk->consumer().QueuedRecords()) records.push_back(fixtures::ParseJson(text));
  return records;
}

QzEventView View(const std::string& name) {
  QzEventView view;
  view.name = name;
  return view;
}

QzEventTask Task(const std::string& name) {
  QzEventTask task;
  task.name = name;
  return task;
}

// Sets the AB property to "IN" for the one event kind given; the tests expect it to appear as
// qzc_ab on that kind's records only.
QzContextProperties AbFor(QzEvent kind) {
  QzContextProperties context;
  context.setProperty(kAbPropertyName, "IN", {kind});
  return context;
}

// A fresh state: the single click arrives only when the tracker is destroyed, and it carries every
// preset that the start registered.
TEST_F(TrackerTest, StartKeepsTheIdentityAndRegistersThePresets) {
  auto tracker = CreateUsageTracker(Config());
  QzEventClick click;
  click.name = "defaultInstallBtn";
  tracker->trackClick(click, AbFor(QzEvent::Click));
  // Read while the tracker still exists, because the reset below destroys it.
  const std::string primary = tracker->getPrimaryDistinctId();
  tracker.reset();  // delivers the deferred click

  const std::vector<Json::Value> records = server_.Records();
  ASSERT_EQ(records.size(), 1u);
  const Json::Value& record = records[0];
  EXPECT_EQ(record["event"].asString(), "QzEventClick");
  // The event's distinct_id and the primary distinct id are stored under separate keys, and each
  // must match what was sent or returned.
  EXPECT_EQ(record["distinct_id"].asString(), Stored(L"Base", L"DistinctId"));
  EXPECT_EQ(primary, Stored(L"Base", L"PrimaryDistinctId"));
  EXPECT_EQ(Stored(L"Base", L"URL"), server_.Url());
  EXPECT_EQ(Stored(L"UninstallInfo", L"AppStore"), "KelvraInstaller.exe");
  EXPECT_EQ(Stored(L"UninstallInfo", L"AppName"), kAppName);
  EXPECT_EQ(Stored(L"UninstallInfo", L"AppVersion"), "1.7.9");

  const Json::Value& p = record["properties"];
  // Presets from the config and the platform, plus the click's own name, its click type and its AB
  // property.
  const std::pair<const char*, const char*> texts[] = {
      {"qz_app_id", kAppName},   {"$app_id", kAppName},       {"$app_version", "1.7.9"},
      {"qz_app_store", "KelvraInstaller.exe"}, {"qz_edition", "china"}, {"qz_dlapp_id", "PXVideoTools"},
      {"qz_app_platform", "Windows"}, {"qz_track_type", "Client"}, {"qz_sdk_version", "3.3.8"},
      {"qz_sdk", "WindowsCPP"},  {"$os", "Windows"},          {"qz_name", "defaultInstallBtn"},
      {"qz_click_type", "Button"}, {"qzc_ab", "IN"},          {"$lib", "cpp"}};
  for (const auto& [name, value] : texts) EXPECT_EQ(p[name].asString(), value) << name;
  EXPECT_FALSE(p.isMember("qz_dlapp_version"));  // empty: not sent
  EXPECT_FALSE(p.isMember("qz_user_id"));
  // The first event against a fresh state is marked as the first time.
  EXPECT_TRUE(p["$is_first_time"].asBool());
  EXPECT_FALSE(p["$os_version"].asString().empty());
  const ScreenSize screen = PrimaryScreenSize();
  EXPECT_EQ(p["$screen_width"].asInt(), screen.width);
  EXPECT_EQ(p["$screen_height"].asInt(), screen.height);
  const LocaleNames locale = UserLocaleNames();
  EXPECT_EQ(p["qz_l10n_language"].asString(), locale.language);
  EXPECT_EQ(p["qz_l10n_country"].asString(), locale.country);
  EXPECT_EQ(p["qz_l10n_locale"].asString(), locale.language + "_" + locale.country);

  // The log file exists, and nothing was written into it.
  EXPECT_EQ(Utils::ReadFileBytes(DataFile(L"_QZSLog.txt")), std::string());
}

// Clearing appStore makes the start fail. The test then shows that every call is silently dropped,
// that no core singleton or state file is left, and that nothing is printed.
TEST_F(TrackerTest, AFailedStartLeavesATrackerThatSendsNothing) {
  UsageTrackerConfig config = Config();
  config.appStore.clear();
  StandardOutputCapture out;
  auto tracker = CreateUsageTracker(config);
  // Even a call that would otherwise be reported as failed stays silent behind a failed start.
  QzEventClick click;  // no name: would fail, but no log exists to say so
  tracker->trackClick(click, {});
  click.name = "x";
  tracker->trackClick(click, {});
  tracker->trackTask(Task("task"), {});
  tracker.reset();
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_EQ(Sdk::Instance(), nullptr);
  EXPECT_EQ(out.Text(), "");
  EXPECT_FALSE(Utils::FileExists(StateFile()));
}

// With an empty base folder, the tracker still gets a distinct id and delivers its event, but it
// keeps no state, log or staging file anywhere.
TEST_F(TrackerTest, WithoutABaseFolderTheTrackerKeepsNoFiles) {
  SetAnalyticsBaseFolderForTesting(std::wstring());
  UsageTrackerConfig config = Config();
  config.appName = "KelvraNoBaseFolder";  // a name of this test's own, whatever else ran here
  // The folder QZLocal at the drive root. Whether it existed beforehand is recorded, so the check
  // below applies only when this test could have created it.
  const std::wstring root = std::wstring(1, Utils::kPathSeparator) + L"QZLocal";
  const bool rootFolderBefore = Utils::FolderExists(root);
  {
    // Built in its own scope so that its destructor delivers the click before the server is
    // checked.
    UsageTrackerImpl tracker(config);
    tracker.Start();
    EXPECT_EQ(tracker.State().stateFilePath, L"");
    EXPECT_EQ(tracker.State().logFilePath, "");
    EXPECT_FALSE(tracker.State().DistinctId.empty());
    QzEventClick click;
    click.name = "defaultInstallBtn";
    tracker.trackClick(click, {});
  }
  EXPECT_EQ(server_.Records().size(), 1u);
  // Neither at the root of the drive nor beside the current folder.
  EXPECT_FALSE(Utils::FolderExists(root + Utils::kPathSeparator + L"KelvraNoBaseFolder"));
  if (!rootFolderBefore) {
    EXPECT_FALSE(Utils::FolderExists(root));
  }
  for (const wchar_t* suffix : {L"_QZSLog.txt", L"_QZSStaging.txt", L"_QZSConfigure.ini"})
    EXPECT_FALSE(Utils::FileExists(std::wstring(L"KelvraNoBaseFolder") + suffix)) << suffix;
}

// Only the tracker that started the core ends it: neither one that found a
// core running nor one whose core went away before a later tracker started.
TEST_F(TrackerTest, OnlyTheTrackerThatStartedTheCoreEndsIt) {
  {
    // The owner starts the core. The joiner finds the core already running, and its end in the
    // inner block must leave the core alive.
    UsageTrackerImpl owner(Config());
    owner.Start();
    { UsageTrackerImpl joiner(Config()); joiner.Start(); }
    ASSERT_NE(Sdk::Instance(), nullptr);
    owner.trackView(View("by the owner"), {});
    // Only the owner's view is queued; the joiner queued nothing when it ended.
    EXPECT_EQ(QueuedRecords().size(), 1u);
  }
  // Ending the owner shuts the core down and delivers the one queued view.
  EXPECT_EQ(Sdk::Instance(), nullptr);
  ASSERT_EQ(server_.Records().size(), 1u);

  auto earlier = std::make_unique<UsageTrackerImpl>(Config());
  earlier->Start();
  // The core is shut down behind the earlier tracker's back, so the later tracker starts a new
  // one. Resetting the earlier tracker must then leave that new core running.
  Sdk::Shutdown();
  UsageTrackerImpl later(Config());
  later.Start();
  earlier.reset();
  ASSERT_NE(Sdk::Instance(), nullptr);
  later.trackView(View("by the later one"), {});
  EXPECT_EQ(QueuedRecords().size(), 1u);
}

// Each facade call that fails is caught and printed as "Failed to <method>" on its own line, and
// nothing is queued.
TEST_F(TrackerTest, FailuresAreSwallowedAndNamed) {
  auto tracker = CreateUsageTracker(Config());
  StandardOutputCapture out;
  tracker->trackClick({}, {});
  tracker->trackView({}, {});
  // A null argument and an update without its pointers are failures of the same kind.
  tracker->trackAppOpenNotification(nullptr, {});
  tracker->trackUpdate({QzUpdateOp::DownloadEnd, nullptr, nullptr}, {});
  const std::string named =
      "Failed to trackClick\nFailed to trackView\nFailed to trackAppOpenNotification\nFailed to trackUpdate\n";
  EXPECT_EQ(out.Text(), named);
  EXPECT_TRUE(QueuedRecords().empty());
  EXPECT_EQ(tracker->getLogger(), nullptr);  // the facade's own

  // Without a tracker behind it the facade does nothing at all.
  UsageTrackerWrapper empty(nullptr);
  empty.trackClick({}, {});
  empty.setLocale("zh_CN");
  EXPECT_EQ(empty.getPrimaryDistinctId(), "");
  // The output is unchanged, so the empty facade printed nothing.
  EXPECT_EQ(out.Text(), named);
}

// The locale text is split at its first underscore: "en_GB_x" gives language "en" and country
// "GB_x". Text with no underscore, or with an empty language such as "_CN", falls back to the
// system's names. The raw text is still kept in State either way.
TEST_F(TrackerTest, LocaleFromTheTextOrFromTheSystem) {
  UsageTrackerImpl tracker(Config());
  tracker.Start();
  // Sets the locale, tracks one view and returns the locale, language and country of the newest
  // queued record.
  const auto localeOfNextEvent = [&](const std::string& text) {
    tracker.setLocale(text);
    tracker.trackView(View("安装中"), {});
    const Json::Value p = QueuedRecords().back()["properties"];
    return std::vector<std::string>{p["qz_l10n_locale"].asString(), p["qz_l10n_language"].asString(),
                                    p["qz_l10n_country"].asString()};
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(localeOfNextEvent("zh_CN"), (Texts{"zh_CN", "zh", "CN"}));
  EXPECT_EQ(localeOfNextEvent("en_GB_x"), (Texts{"en_GB_x", "en", "GB_x"}));
  const LocaleNames system = UserLocaleNames();
  const Texts fromSystem{system.language + "_" + system.country, system.language, system.country};
  EXPECT_EQ(localeOfNextEvent("zh"), fromSystem);
  EXPECT_EQ(localeOfNextEvent("_CN"), fromSystem);
  EXPECT_EQ(tracker.State().locale, "_CN");
}

// Only the first login that carries an id switches to the user: it sends a $SignUp linking the
// device id to the user. Later logins stay under that user and only update what is stored.
TEST_F(TrackerTest, SignInSwitchesToTheUsersIdOnce) {
  {
    UsageTrackerImpl tracker(Config());
    tracker.Start();
    const std::string device = tracker.State().DistinctId;
    // An empty id is still recorded as a login event, but the identity is not changed.
    tracker.trackLogin({"", QzUserType::Email, 0}, false, "no id", AbFor(QzEvent::Login));
    tracker.trackLogin({"user-1", QzUserType::Weixin, 3}, true, "", AbFor(QzEvent::Login));
    // Already signed in, so this login stays under user-1 and only the stored VIP level changes,
    // to 5.
    tracker.trackLogin({"user-2", QzUserType::Weixin, 5}, true, "", {});
    tracker.trackView(View("安装中"), {});

    // The logins' deliveries (on threads of their own) may have sent some.
    ASSERT_TRUE(usage_analytics::WaitForDeliveryThreads(std::chrono::seconds(30)));
    std::vector<Json::Value> records = server_.Records();
    // Server records first, then the ones still queued, which gives delivery order followed by
    // queue order.
    for (Json::Value& queued : QueuedRecords()) records.push_back(std::move(queued));
    ASSERT_GE(records.size(), 5u);
    std::vector<std::string> events;
    for (const Json::Value& record : records) events.push_back(record["event"].asString());
    EXPECT_EQ(events, (std::vector<std::string>{"QzEventLogin", "QzEventLogin", "$SignUp", "QzEventLogin", "QzEventView"}));
    // The first login record does not carry $is_first_time.
    EXPECT_FALSE(records[0]["properties"].isMember("$is_first_time"));
    EXPECT_EQ(records[0]["properties"]["qzc_ab"].asString(), "IN");
    EXPECT_EQ(records[1]["distinct_id"].asString(), device);
    EXPECT_EQ(records[2]["original_id"].asString(), device);
    EXPECT_EQ(records[2]["distinct_id"].asString(), "user-1");
    // Signed in already: the second user is not signed up.
    EXPECT_EQ(records[3]["distinct_id"].asString(), "user-1");
    EXPECT_EQ(records[4]["properties"]["qz_user_id"].asString(), "user-1");
    EXPECT_TRUE(records[4]["properties"]["$is_login_id"].asBool());

    EXPECT_EQ(Stored(L"Base", L"UserId"), "user-1");
    EXPECT_EQ(Stored(L"Base", L"isLogined"), "OK");
    EXPECT_EQ(Stored(L"Base", L"UserVipLevel"), "5");
    // The primary distinct id stays the device id after sign-in, both in the stored state and as
    // the tracker reports it.
    EXPECT_EQ(Stored(L"Base", L"PrimaryDistinctId"), device);
    EXPECT_EQ(tracker.getPrimaryDistinctId(), device);
  }
  // The next run starts as the signed-in user, with the user's id as a preset.
  UsageTrackerImpl next(Config());
  next.Start();
  next.trackView(View("安装中"), {});
  const Json::Value record = QueuedRecords().back();
  EXPECT_EQ(record["distinct_id"].asString(), "user-1");
  EXPECT_EQ(record["properties"]["qz_user_id"].asString(), "user-1");
}

// An activity is posted at once rather than at the end, together with the profile records it
// triggers.
TEST_F(TrackerTest, ImmediateEventsAreSentAtOnceWithTheirProfileUpdates) {
  auto tracker = CreateUsageTracker(Config());
  QzContextProperties context;
  context.setProperty("qz_app_id", "from context", {QzEvent::Activity});
  context.setProperty("qz_extra", "x", {QzEvent::Activity});
  tracker->trackActivity(context);
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(30)));
  ASSERT_TRUE(usage_analytics::WaitForDeliveryThreads(std::chrono::seconds(30)));

  const std::vector<Json::Value> records = server_.Records();
  ASSERT_EQ(records.size(), 11u);  // the event and ten profile records
  const Json::Value& p = records[0]["properties"];
  EXPECT_EQ(records[0]["event"].asString(), "QzEventActivity");
  // A context property may add new names, but it does not replace a preset of the same name.
  EXPECT_EQ(p["qz_app_id"].asString(), kAppName);  // the event's own value wins here
  EXPECT_EQ(p["qz_extra"].asString(), "x");
  EXPECT_EQ(p["$ios_install_source"].asString(), "android_id=123##imei=1234##mac=123");
  // rfind with position 0 returns 0 only when the text starts with the prefix.
  EXPECT_EQ(p["$user_agent"].asString().rfind("Mozilla/5.0(Windows ", 0), 0u);
  std::vector<std::string> profile;
  for (size_t i = 1; i < records.size(); ++i)
    profile.push_back(records[i]["type"].asString() + " " + records[i]["properties"].getMemberNames().front());
  EXPECT_EQ(profile, (std::vector<std::string>{
                         "profile_set_once $first_visit_time", "profile_set_once qz_first_visit_date",
                         "profile_set qz_last_visit_date", "profile_set qz_os", "profile_set qz_os_version",
                         "profile_set qz_app_store", "profile_set qz_app_platform", "profile_set qz_last_app_id",
                         "profile_set qz_last_app_version", "profile_set_once $ios_install_source"}));
}

// A successful paid payment sets the stored VIP level to 1. It also sends four profile records
// after the event: the paid count increment, the consumption increment, the first paid date set
// once, and a profile_set.
TEST_F(TrackerTest, APaidPaymentMakesTheUserAVip) {
  auto tracker = CreateUsageTracker(Config());
  QzEventPayment payment;
  payment.qzOrderId = "order-1";
  payment.qzCurrency = Some(QzCurrency::CNY);
  payment.paidPlatform = Some(QzPaidPlatform::WeChatPay);
  payment.result = Some(QzResult::Success);
  payment.paidAmount = 12.5f;
  tracker->trackPayment(payment, {});
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(30)));
  ASSERT_TRUE(usage_analytics::WaitForDeliveryThreads(std::chrono::seconds(30)));
  EXPECT_EQ(Stored(L"Base", L"UserVipLevel"), "1");

  const std::vector<Json::Value> records = server_.Records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0]["event"].asString(), "QzEventPayment");
  EXPECT_EQ(records[0]["properties"]["qz_paid_platform"].asString(), "WeChatPay");
  EXPECT_EQ(records[1]["type"].asString(), "profile_increment");
  EXPECT_EQ(records[1]["properties"]["qz_paid_count"].asInt(), 1);
  EXPECT_EQ(records[2]["properties"]["qz_consumption"].asDouble(), 12.5);
  EXPECT_EQ(records[3]["type"].asString(), "profile_set_once");
  EXPECT_TRUE(records[3]["properties"].isMember("qz_first_paid_date"));
  EXPECT_EQ(records[4]["type"].asString(), "profile_set");
}

}  // namespace
