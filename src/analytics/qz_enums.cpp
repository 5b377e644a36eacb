/*
 * Maps each tracker enum to the text used in events by indexing a fixed table with the
 * enumerator's value. Any value outside the table throws QzException.
 */
#include "analytics/qz_enums.h"


#include "analytics/qz_exception.h"

namespace kelvra::usage {
namespace {

// Entry i of texts is the text for value i, so each table must follow its enum's value order. A
// negative or too-large value throws with the prefix, the value and "]!"; for example, a QzEvent
// of 20 gives "Unknown Event [20]!". The operation argument is passed into the exception.
template <typename Enum, size_t N>
std::string Text(Enum value, const char* const (&texts)[N], const char* prefix, const char* operation = "toString",
                 const CheckSite& where = CheckSite::current()) {
  const auto index = static_cast<int32_t>(value);
  if (index >= 0 && static_cast<size_t>(index) < N) return texts[index];
  throw QzException(prefix + std::to_string(index) + "]!", "UsageTrackerImpl", operation, where);
}

}  // namespace

std::string ToString(QzEvent value) {
  // Fifteen entries, for values 0 to 14.
  static const char* const texts[] = {"Activity", "PaLaunchPal", "Login",   "Click",   "View",
                                      "Cashier",  "Share",       "Task",    "File",    "Order",
                                      "Payment",  "Uninstall",   "Update",  "Crashed", "AppOpenNotification"};
  return Text(value, texts, "Unknown Event [");
}

std::string ToString(QzEdition value) {
  static const char* const texts[] = {"china", "overseas"};
  return Text(value, texts, "Unknown edition [");
}

std::string ToString(QzUserType value) {
  static const char* const texts[] = {"unknown", "mobilephone", "email",  "weixin",       "qq",     "deviceid",
                                      "baidu",   "huawei",      "apple",  "kelvrauserid", "google", "facebook"};
  // The only table in this file whose failures are reported under the operation "userType" instead
  // of "toString".
  return Text(value, texts, "Unknown user type [", "userType");
}

std::string ToString(QzResult value) {
  static const char* const texts[] = {"Success", "Cancelled", "Fail", "Unknown"};
  return Text(value, texts, "Unknown task result [");
}

std::string ToString(QzClickType value) {
  static const char* const texts[] = {"Button", "Banner", "Tutorial", "File", "Others"};
  return Text(value, texts, "Unknown ClickType [");
}

std::string ToString(QzIoType value) {
  // Compared by name instead of looked up by index. Any other value throws with a fixed message
  // and the current line number.
  if (value == QzIoType::Input) return "Input";
  if (value == QzIoType::Output) return "Output";
  throw QzException("the io type is invalid", "UsageTrackerImpl", "toString", __LINE__);
}

std::string ToString(QzCurrency value) {
  // Eleven entries, for values 0 to 10.
  static const char* const texts[] = {"CNY", "USD", "EUR", "HKD", "TWD", "MOP",
                                      "SGD", "JPY", "KRW", "INR", "GBP"};
  return Text(value, texts, "Unknown currency [");
}

std::string ToString(QzPaidPlatform value) {
  // Ten entries, for values 0 to 9.
  static const char* const texts[] = {"Alipay",    "WeChatPay", "PayPal",   "Tenpay", "CIECC",
                                      "GooglePay", "HuaweiPay", "AppleIAP", "Paddle", "ChinaUnionPay"};
  return Text(value, texts, "Unknown paid platform [");
}

std::string ToString(QzIapType value) {
  static const char* const texts[] = {"Consumable", "NonConsumable", "AutoRenewable", "NonRenewable"};
  return Text(value, texts, "Unknown qzIapType [");
}

std::string ToString(QzUpdateOp value) {
  static const char* const texts[] = {"UpdateCheck", "DownloadStart", "DownloadEnd", "UpgrateStart",
                                      "UpgrateEnd"};
  return Text(value, texts, "Unknown QzUpdateOp [");
}

std::string ToString(QzUpdateResult value) {
  // "Success" and "Cancelled" have the same values here as in the QzResult table, but "Fail" is 3
  // here instead of 2.
  static const char* const texts[] = {"Success", "Cancelled", "Timeout", "Fail", "Latest", "Updateable"};
  return Text(value, texts, "Unknown QzUpdateResult [");
}

}  // namespace kelvra::usage
