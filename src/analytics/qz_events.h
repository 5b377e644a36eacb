// The event records callers of the tracker fill in. An optional field is a
// shared, nullable reference (absent is null); a text counts as absent when
// it is empty. Texts are 8-bit: UTF-8, or the ANSI code page, which the
// tracker turns into UTF-8.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "analytics/qz_enums.h"

namespace kelvra::usage {

template <typename T>
using Optional = std::shared_ptr<T>;

template <typename T>
Optional<T> Some(T value) {
  return std::make_shared<T>(value);
}

struct QzEventClick {
  std::string aname;
  std::string name;  // required
  QzClickType clickType = QzClickType::Button;
  std::string title;
  std::string module;
  std::string position;
  Optional<int32_t> tabIndex;
  std::string tabName;
  Optional<int32_t> bannerIndex;
  std::string bannerName;
};

struct QzEventView {
  std::string aname;
  std::string name;  // required
  std::string title;
  std::string position;
};

struct QzEventCashier {
  std::string qz_cashier_name;  // required
  std::string qz_cashier_title;
  std::string qz_subitem;
};

struct QzEventShare {
  std::string aname;
  std::string channel;
  std::string position;
  std::string sharedName;
  Optional<QzResult> result;
};

struct QzEventTask {
  std::string aname;
  std::string name;  // required
  std::string reason;
  Optional<float> elapsed;
  Optional<QzResult> result;  // sent only as Success, Cancelled or Fail
};

struct QzEventFile {
  std::string aname;  // required
  std::string name;
  Optional<QzIoType> io;
  std::string ext;
  Optional<float> size;  // sent only when above 0
  Optional<int32_t> duration;
  Optional<float> fps;
  Optional<float> bps;
  Optional<int32_t> width;
  Optional<int32_t> height;
  Optional<int32_t> depth;
  Optional<QzResult> result;
};

struct QzEventOrder {
  std::string qzOrderId;
  std::string qzSubitem;
  std::string qzSku;
  std::string qzSuitId;           // required
  Optional<QzCurrency> qzCurrency;  // required
  float originalAmount = 0;       // above 0
  std::string qzVoucherId;
  float paidAmount = 0;           // above 0
  std::string qzCashierName;
  std::string qzCashierTitle;
  Optional<int32_t> qzCampaignCode;
  float curOriginalAmount = 0;
  float curPaidAmount = 0;
};

struct QzEventPayment {
  std::string qzOrderId;  // required
  std::string qzSubitem;
  std::string qzSku;
  Optional<QzCurrency> qzCurrency;  // required
  float originalAmount = 0;       // not negative
  Optional<int32_t> qzCampaignCode;
  std::string qzVoucherId;
  std::string qzUsedVoucherId;
  float paidAmount = 0;           // not negative
  std::string qzSuitId;
  std::string qzCashierName;
  std::string qzCashierTitle;
  Optional<QzPaidPlatform> paidPlatform;  // required
  Optional<QzResult> result;              // required: Success or Fail
  Optional<QzIapType> iapType;
  float curOriginalAmount = 0;
  float curPaidAmount = 0;
};

struct QzEventUpdate {
  QzUpdateOp op = QzUpdateOp::UpdateCheck;
  Optional<QzUpdateResult> result;
  Optional<float> elapsed;
};

// The link and id fields are sent as given, without the UTF-8 normalisation.
struct AppOpenNotification {
  std::string msgTitle;  // required
  std::string msgContent;
  std::string linkUrl;
  std::string planID;  // required
  std::string audienceId;
  std::string planStrategyId;
  std::string planType;  // required
  std::string strategyUnitId;
};

// The signed-in user, as trackLogin reads it.
struct QzUser {
  std::string userId;
  QzUserType userType = QzUserType::Unknown;
  int32_t vipLevel = 0;
};

}  // namespace kelvra::usage
