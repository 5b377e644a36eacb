/*
 * Tests the builders that turn Qz event structs into PropertiesNode sets, and the ToString
 * conversions of the Qz enumerations. Invalid input raises a QzException carrying a message, an
 * operation name and a source line. Refusal reduces the exception to a message/operation pair so
 * whole tables of cases can be compared at once. Many cases break several fields together and
 * expect the message of the first check, which pins down the order of the checks. The expected
 * JSON lists the keys in sorted order.
 */
#include "analytics/record_properties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "analytics/normalize_utf8.h"
#include "analytics/qz_exception.h"
#include "support/standard_error_capture.h"

namespace {

using namespace kelvra::usage;

// The message of the QzException `make` raises, with its operation.
std::pair<std::string, std::string> Refusal(const std::function<void()>& make) {
  // Only QzException is caught; any other exception propagates and fails the test.
  try {
    make();
  } catch (const QzException& error) {
    return {error.what(), error.operation()};
  }
  // This sentinel makes a missing exception show up as a mismatch instead of a silent pass.
  return {"(nothing raised)", ""};
}

TEST(QzEnums, TextsAndTheMessagesOfValuesOutsideTheTables) {
  // The spelling follows each table: edition and user type texts are lower case.
  EXPECT_EQ(ToString(QzEvent::Activity), "Activity");
  EXPECT_EQ(ToString(QzEvent::AppOpenNotification), "AppOpenNotification");
  EXPECT_EQ(ToString(QzEdition::Overseas), "overseas");
  EXPECT_EQ(ToString(QzUserType::KelvraUserId), "kelvrauserid");
  EXPECT_EQ(ToString(QzUpdateOp::UpgrateEnd), "UpgrateEnd");
  EXPECT_EQ(ToString(QzCurrency::GBP), "GBP");
  EXPECT_EQ(ToString(QzPaidPlatform::ChinaUnionPay), "ChinaUnionPay");

  // Values out of range, including -1, raise. The user type uses the operation "userType", and the
  // io type uses a fixed message without the number.
  const std::pair<std::function<void()>, std::pair<std::string, std::string>> cases[] = {
      {[] { ToString(static_cast<QzEvent>(15)); }, {"Unknown Event [15]!", "toString"}},
      {[] { ToString(static_cast<QzEvent>(-1)); }, {"Unknown Event [-1]!", "toString"}},
      {[] { ToString(static_cast<QzEdition>(2)); }, {"Unknown edition [2]!", "toString"}},
      {[] { ToString(static_cast<QzUserType>(12)); }, {"Unknown user type [12]!", "userType"}},
      {[] { ToString(static_cast<QzResult>(4)); }, {"Unknown task result [4]!", "toString"}},
      {[] { ToString(static_cast<QzClickType>(5)); }, {"Unknown ClickType [5]!", "toString"}},
      {[] { ToString(static_cast<QzIoType>(2)); }, {"the io type is invalid", "toString"}},
      {[] { ToString(static_cast<QzCurrency>(11)); }, {"Unknown currency [11]!", "toString"}},
      {[] { ToString(static_cast<QzPaidPlatform>(10)); }, {"Unknown paid platform [10]!", "toString"}},
      {[] { ToString(static_cast<QzIapType>(4)); }, {"Unknown qzIapType [4]!", "toString"}},
      {[] { ToString(static_cast<QzUpdateOp>(5)); }, {"Unknown QzUpdateOp [5]!", "toString"}},
      {[] { ToString(static_cast<QzUpdateResult>(6)); }, {"Unknown QzUpdateResult [6]!", "toString"}},
  };
  for (const auto& [make, refusal] : cases) EXPECT_EQ(Refusal(make), refusal);
}

TEST(RecordProperties, ChecksRaiseTheirMessagesInOrder) {
  // The payment, order and notification hold valid baselines; each case below copies one and
  // breaks a field.
  QzEventPayment payment;
  payment.qzOrderId = "o-1";
  payment.qzCurrency = Some(QzCurrency::CNY);
  payment.paidPlatform = Some(QzPaidPlatform::Alipay);
  payment.result = Some(QzResult::Success);
  QzEventOrder order;
  order.qzSuitId = "suit";
  order.qzCurrency = Some(QzCurrency::USD);
  order.originalAmount = 10;
  order.paidAmount = 8;
  AppOpenNotification notification;
  notification.msgTitle = "title";
  notification.planID = "plan";
  notification.planType = "type";

  using Make = std::function<void()>;
  // Suit id and currency both broken gives the suit id message, so that check comes first.
  const std::pair<Make, std::pair<std::string, std::string>> cases[] = {
      {[] { ClickProperties({}); }, {"qzEventClick.name is empty", "trackClick"}},
      {[] { ViewProperties({}); }, {"qzEventView.name is empty", "trackView"}},
      {[] { CashierProperties({}); }, {"qzEventCashier.qz_cashier_name is empty", "trackCashier"}},
      {[] { TaskProperties({}); }, {"qzEventTask.name is empty", "trackTask"}},
      {[] { FileProperties({}); }, {"qzEventFile.aname is empty", "trackFile"}},
      {[&] { auto o = order; o.qzSuitId.clear(); o.qzCurrency = nullptr; OrderProperties(o); },
       {"qzEventOrder.qzSuitId is empty", "trackOrder"}},
      {[&] { auto o = order; o.qzCurrency = nullptr; o.paidAmount = 0; OrderProperties(o); },
       {"qzEventOrder.qzCurrency is nullptr", "trackOrder"}},
      {[&] { auto o = order; o.paidAmount = 0; OrderProperties(o); },
       {"qzEventOrder.originalAmount is less than zero", "trackOrder"}},
      {[&] { auto o = order; o.originalAmount = -2; OrderProperties(o); },
       {"qzEventOrder.originalAmount is less than zero", "trackOrder"}},
      {[&] { auto p = payment; p.qzOrderId.clear(); p.paidAmount = -1; PaymentProperties(p); },
       {"qzEventPayment.qzOrderId is empty", "trackPayment"}},
      {[&] { auto p = payment; p.paidAmount = -1.5f; p.originalAmount = -1; PaymentProperties(p); },
       {"paidAmount = -1.500000 is invalid", "trackPayment"}},
      {[&] { auto p = payment; p.originalAmount = -0.25f; p.result = nullptr; PaymentProperties(p); },
       {"originalAmount = -0.250000 is invalid", "trackPayment"}},
      // Amounts without a JSON form are refused, not sent as null.
      {[&] { auto p = payment; p.paidAmount = std::nanf(""); PaymentProperties(p); },
       {"paidAmount = nan is invalid", "trackPayment"}},
      {[&] { auto p = payment; p.paidAmount = -HUGE_VALF; PaymentProperties(p); },
       {"paidAmount = -inf is invalid", "trackPayment"}},
      {[&] { auto p = payment; p.originalAmount = HUGE_VALF; PaymentProperties(p); },
       {"originalAmount = inf is invalid", "trackPayment"}},
      {[&] { auto p = payment; p.result = Some(QzResult::Cancelled); PaymentProperties(p); },
       {"qzEventPayment.result is invalid", "trackPayment"}},
      {[&] { auto p = payment; p.result = nullptr; PaymentProperties(p); },
       {"qzEventPayment.result is invalid", "trackPayment"}},
      {[&] { auto p = payment; p.qzCurrency = nullptr; PaymentProperties(p); },
       {"qzEventPayment.qzCurrency is nullptr", "trackPayment"}},
      {[&] { auto p = payment; p.paidPlatform = nullptr; PaymentProperties(p); },
       {"qzEventPayment.paidPlatform is nullptr", "trackPayment"}},
      {[] { AppOpenNotificationProperties(nullptr); },
       {"&appOpenNotification is nullptr", "trackAppOpenNotification"}},
      {[&] { auto n = notification; n.planID.clear(); n.planType.clear(); n.msgTitle.clear();
             AppOpenNotificationProperties(&n); },
       {"planID is emptry", "trackAppOpenNotification"}},
      {[&] { auto n = notification; n.planType.clear(); n.msgTitle.clear(); AppOpenNotificationProperties(&n); },
       {"planType is emptry", "trackAppOpenNotification"}},
      {[&] { auto n = notification; n.msgTitle.clear(); AppOpenNotificationProperties(&n); },
       {"msgTitle is emptry", "trackAppOpenNotification"}},
      {[] { UpdateProperties({QzUpdateOp::DownloadEnd, nullptr, Some(1.0f)}); },
       {"Unknown updateResultInfo info", "trackUpdate"}},
      {[] { UpdateProperties({QzUpdateOp::DownloadEnd, Some(QzUpdateResult::Success), nullptr}); },
       {"invalid elapsed info", "trackUpdate"}},
      {[] { UpdateProperties({static_cast<QzUpdateOp>(5), nullptr, nullptr}); },
       {"Unknown QzUpdateOp [5]!", "toString"}},
      // A stray enumeration value in an optional field raises its conversion's message.
      {[] { QzEventShare s; s.result = Some(static_cast<QzResult>(9)); ShareProperties(s); },
       {"Unknown task result [9]!", "toString"}},
      {[] { QzEventFile f; f.aname = "a"; f.io = Some(static_cast<QzIoType>(3)); FileProperties(f); },
       {"the io type is invalid", "toString"}},
  };
  // The index is printed because the lambdas carry no names of their own.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Refusal(cases[i].first), cases[i].second) << "case " << i;

  // Zero is a valid payment amount, unlike an order's.
  auto free = payment;
  free.paidAmount = 0;
  // The free payment must build without raising and keep the zero amount as a number.
  const PropertiesNode properties = PaymentProperties(free);
  ASSERT_NE(properties.Find("qz_paid_amount"), nullptr);
  EXPECT_EQ(properties.Find("qz_paid_amount")->number(), 0.0);
}

// Each exception names the line of the check that failed, not the line of
// the helper that raises it.
TEST(RecordProperties, ExceptionsNameTheLineOfTheirCheck) {
  const std::function<void()> checks[] = {
      [] { ClickProperties({}); },
      [] { ViewProperties({}); },
      [] { TaskProperties({}); },
      [] { QzEventPayment p; p.qzOrderId = "o"; p.paidAmount = -1; PaymentProperties(p); },
      [] { QzEventPayment p; p.qzOrderId = "o"; p.originalAmount = -1; PaymentProperties(p); },
      [] { ToString(static_cast<QzEvent>(15)); },
      [] { ToString(static_cast<QzCurrency>(11)); },
  };
  // Collecting the lines in a set shows whether any checks share a line.
  std::set<int> lines;
  for (const auto& check : checks) {
    try {
      check();
      ADD_FAILURE() << "nothing raised";
    } catch (const QzException& error) {
      EXPECT_GT(error.line(), 0);
      lines.insert(error.line());
    }
  }
  // One distinct line per check means each exception records where its own check failed.
  EXPECT_EQ(lines.size(), std::size(checks));
}

TEST(RecordProperties, SetsHoldTheFieldsPresent) {
  QzEventClick click;
  click.name = "defaultInstallBtn";
  // With only a name set, the click type defaults to Button and $is_first_time is added.
  EXPECT_EQ(ClickProperties(click).ToJson(),
            R"({"$is_first_time":true,"qz_click_type":"Button","qz_name":"defaultInstallBtn"})");
  click.clickType = QzClickType::Others;
  // Some(0) is present, so a zero tab index is still written.
  click.tabIndex = Some(0);
  click.bannerName = "b";
  EXPECT_EQ(ClickProperties(click).ToJson(),
            R"({"$is_first_time":true,"qz_banner_name":"b","qz_click_type":"Others","qz_name":"defaultInstallBtn",)"
            R"("qz_tab_index":0})");

  QzEventTask task;
  task.name = "download";
  task.elapsed = Some(3.7f);
  task.result = Some(QzResult::Unknown);
  // An Unknown task result is left out, while Cancelled is written as text.
  EXPECT_EQ(TaskProperties(task).ToJson(),
            R"({"$is_first_time":true,"qz_task_elapsed":3.7,"qz_task_name":"download"})");
  task.result = Some(QzResult::Cancelled);
  EXPECT_EQ(TaskProperties(task).Find("qz_task_result")->text(), "Cancelled");

  QzEventShare share;
  share.result = Some(QzResult::Unknown);
  // For a share, an Unknown result is still written as qz_result.
  EXPECT_EQ(ShareProperties(share).ToJson(), R"({"$is_first_time":true,"qz_result":"Unknown"})");

  QzEventFile file;
  file.aname = "own";
  file.io = Some(QzIoType::Output);
  file.size = Some(0.0f);
  file.result = Some(QzResult::Unknown);
  // A zero size and an Unknown result are both left out of the file set.
  EXPECT_EQ(FileProperties(file).ToJson(), R"({"$is_first_time":true,"qz_aname":"own","qz_io":"Output"})");

  // UpdateCheck without a result writes an empty result and no $is_first_time. DownloadStart drops
  // its result, and UpgrateEnd writes every field.
  EXPECT_EQ(UpdateProperties({QzUpdateOp::UpdateCheck, nullptr, nullptr}).ToJson(),
            R"({"qz_update_op":"UpdateCheck","qz_update_result":""})");
  EXPECT_EQ(UpdateProperties({QzUpdateOp::DownloadStart, Some(QzUpdateResult::Latest), nullptr}).ToJson(),
            R"({"qz_update_op":"DownloadStart"})");
  EXPECT_EQ(UpdateProperties({QzUpdateOp::UpgrateEnd, Some(QzUpdateResult::Updateable), Some(2.5f)}).ToJson(),
            R"({"$is_first_time":true,"qz_elapsed":2.5,"qz_update_op":"UpgrateEnd","qz_update_result":"Updateable"})");

  // A failed login writes Fail without $is_first_time and omits the empty id and reason. A
  // successful one writes the id as both login id and user id.
  EXPECT_EQ(LoginProperties({"", QzUserType::Email, 0}, false, "").ToJson(), R"({"qz_result":"Fail","qz_type":"email"})");
  EXPECT_EQ(LoginProperties({"u1", QzUserType::Weixin, 2}, true, "ok").ToJson(),
            R"({"$is_first_time":true,"qz_login_id":"u1","qz_reason":"ok","qz_result":"Success","qz_type":"weixin",)"
            R"("qz_user_id":"u1"})");
  // An empty crash text gives an empty object, and uninstall sets carry no $is_first_time.
  EXPECT_EQ(CrashProperties("").ToJson(), "{}");
  EXPECT_EQ(UninstallProperties("gone").ToJson(), R"({"qz_uninstall_reason":"gone"})");
}

TEST(RecordProperties, TextsAreNormalisedButRawFieldsAreNot) {
  // A text that is not UTF-8 by the analytics rule is read in the ANSI code page.
  const std::string control = "a\x01" "b";
  EXPECT_EQ(NormalizeUtf8("\xE4\xB8\x8B\xE8\xBD\xBD"), "\xE4\xB8\x8B\xE8\xBD\xBD");
  EXPECT_EQ(NormalizeUtf8(""), "");
  // Bytes below 0x80 read the same in any code page, so a control character comes back unchanged.
  EXPECT_EQ(NormalizeUtf8(control), control);  // the same bytes in any ANSI code page

  AppOpenNotification notification;
  notification.msgTitle = "title";
  notification.planID = "plan";
  notification.planType = "type";
  notification.linkUrl = "http://example.com/\x01";  // raw: refused by the property set, not converted
  StandardErrorCapture errors;
  const PropertiesNode properties = AppOpenNotificationProperties(&notification);
  // The raw link fails the property set's UTF-8 rule. It is reported on standard error and
  // dropped, while the other properties are kept.
  EXPECT_EQ(errors.Text(), "String property '$sf_link_url' is not valid UTF-8 string, value: http://example.com/\x01\n");
  EXPECT_EQ(properties.Find("$sf_link_url"), nullptr);
  EXPECT_EQ(properties.Find("$sf_plan_id")->text(), "plan");
  EXPECT_NE(properties.Find("$is_first_time"), nullptr);
}

}  // namespace
