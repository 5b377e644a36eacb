// The analytics vocabulary's enumerations and the texts they travel as. A
// value outside its table raises QzException (operation "toString", for the
// user type "userType").
#pragma once
#include <cstdint>
#include <string>

namespace kelvra::usage {

// The kind of an event; also the key of the context properties.
enum class QzEvent : int32_t {
  Activity, PaLaunchPal, Login, Click, View, Cashier, Share, Task, File, Order, Payment,
  Uninstall, Update, Crashed, AppOpenNotification
};
inline constexpr int32_t kQzEventCount = 15;

enum class QzEdition : int32_t { China, Overseas };
enum class QzUserType : int32_t {
  Unknown, MobilePhone, Email, Weixin, QQ, DeviceId, Baidu, Huawei, Apple, KelvraUserId, Google, Facebook
};
enum class QzResult : int32_t { Success, Cancelled, Fail, Unknown };
enum class QzClickType : int32_t { Button, Banner, Tutorial, File, Others };
enum class QzIoType : int32_t { Input, Output };
enum class QzCurrency : int32_t { CNY, USD, EUR, HKD, TWD, MOP, SGD, JPY, KRW, INR, GBP };
enum class QzPaidPlatform : int32_t {
  Alipay, WeChatPay, PayPal, Tenpay, CIECC, GooglePay, HuaweiPay, AppleIAP, Paddle, ChinaUnionPay
};
enum class QzIapType : int32_t { Consumable, NonConsumable, AutoRenewable, NonRenewable };
enum class QzUpdateOp : int32_t { UpdateCheck, DownloadStart, DownloadEnd, UpgrateStart, UpgrateEnd };
enum class QzUpdateResult : int32_t { Success, Cancelled, Timeout, Fail, Latest, Updateable };

std::string ToString(QzEvent value);
std::string ToString(QzEdition value);
std::string ToString(QzUserType value);
std::string ToString(QzResult value);
std::string ToString(QzClickType value);
std::string ToString(QzIoType value);
std::string ToString(QzCurrency value);
std::string ToString(QzPaidPlatform value);
std::string ToString(QzIapType value);
std::string ToString(QzUpdateOp value);
std::string ToString(QzUpdateResult value);

}  // namespace kelvra::usage
