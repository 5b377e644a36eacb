#include "analytics/record_properties.h"

#include <cstdio>

#include "analytics/normalize_utf8.h"
#include "analytics/qz_exception.h"

namespace kelvra::usage {
namespace {

constexpr char kUnit[] = "UsageTrackerImpl";

[[noreturn]] void Refuse(const std::string& message, const char* operation) {
  throw QzException(message, kUnit, operation, __LINE__);
}

// Collects one event's properties by the field rules.
class Properties {
 public:
  // Normalised to UTF-8, only when non-empty.
  Properties& Text(const char* name, const std::string& value) {
    if (!value.empty()) set_.SetString(name, NormalizeUtf8(value));
    return *this;
  }
  // Sent as given, only when non-empty.
  Properties& Raw(const char* name, const std::string& value) {
    if (!value.empty()) set_.SetString(name, value);
    return *this;
  }
  Properties& Integer(const char* name, const Optional<int32_t>& value) {
    if (value) set_.SetNumber(name, *value);
    return *this;
  }
  Properties& Number(const char* name, const Optional<float>& value) {
    if (value) set_.SetNumber(name, static_cast<double>(*value));
    return *this;
  }
  Properties& Positive(const char* name, float value) {
    if (value > 0) set_.SetNumber(name, static_cast<double>(value));
    return *this;
  }
  template <typename Enum>
  Properties& Enumeration(const char* name, const Optional<Enum>& value) {
    if (value) set_.SetString(name, ToString(*value));
    return *this;
  }
  // Success, Cancelled and Fail only; Unknown and stray values are left out.
  Properties& Outcome(const char* name, const Optional<QzResult>& value) {
    if (value && (*value == QzResult::Success || *value == QzResult::Cancelled || *value == QzResult::Fail))
      set_.SetString(name, ToString(*value));
    return *this;
  }
  Properties& FirstTime() {
    set_.SetBool("$is_first_time", true);
    return *this;
  }
  PropertiesNode& Set() { return set_; }
  PropertiesNode Take() { return std::move(set_); }

 private:
  PropertiesNode set_;
};

std::string Fixed(const char* label, float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return std::string(label) + " = " + text + " is invalid";
}

}  // namespace

PropertiesNode ClickProperties(const QzEventClick& e) {
  if (e.name.empty()) Refuse("qzEventClick.name is empty", "trackClick");
  Properties p;
  p.Text("qz_aname", e.aname).Text("qz_name", e.name);
  p.Set().SetString("qz_click_type", ToString(e.clickType));
  p.Text("qz_title", e.title).Text("qz_module", e.module).Text("qz_position", e.position);
  p.Integer("qz_tab_index", e.tabIndex).Text("qz_tab_name", e.tabName);
  p.Integer("qz_banner_index", e.bannerIndex).Text("qz_banner_name", e.bannerName);
  return p.FirstTime().Take();
}

PropertiesNode ViewProperties(const QzEventView& e) {
  if (e.name.empty()) Refuse("qzEventView.name is empty", "trackView");
  Properties p;
  p.Text("qz_aname", e.aname).Text("qz_name", e.name).Text("qz_title", e.title).Text("qz_position", e.position);
  return p.FirstTime().Take();
}

PropertiesNode CashierProperties(const QzEventCashier& e) {
  if (e.qz_cashier_name.empty()) Refuse("qzEventCashier.qz_cashier_name is empty", "trackCashier");
  Properties p;
  p.Text("qz_cashier_name", e.qz_cashier_name)
      .Text("qz_cashier_title", e.qz_cashier_title)
      .Text("qz_subitem", e.qz_subitem);
  return p.FirstTime().Take();
}

PropertiesNode ShareProperties(const QzEventShare& e) {
  Properties p;
  p.Text("qz_aname", e.aname).Text("qz_channel", e.channel).Text("qz_position", e.position);
  p.Text("qz_shared_name", e.sharedName).Enumeration("qz_result", e.result);
  return p.FirstTime().Take();
}

PropertiesNode TaskProperties(const QzEventTask& e) {
  if (e.name.empty()) Refuse("qzEventTask.name is empty", "trackTask");
  Properties p;
  p.Text("qz_aname", e.aname).Text("qz_task_name", e.name).Text("qz_reason", e.reason);
  p.Number("qz_task_elapsed", e.elapsed).Outcome("qz_task_result", e.result);
  return p.FirstTime().Take();
}

PropertiesNode FileProperties(const QzEventFile& e) {
  if (e.aname.empty()) Refuse("qzEventFile.aname is empty", "trackFile");
  Properties p;
  p.Text("qz_aname", e.aname).Text("qz_name", e.name).Enumeration("qz_io", e.io).Text("qz_ext", e.ext);
  if (e.size) p.Positive("qz_size", *e.size);
  p.Integer("qz_duration", e.duration).Number("qz_fps", e.fps).Number("qz_bps", e.bps);
  p.Integer("qz_width", e.width).Integer("qz_height", e.height).Integer("qz_depth", e.depth);
  p.Outcome("qz_result", e.result);
  return p.FirstTime().Take();
}

PropertiesNode OrderProperties(const QzEventOrder& e) {
  constexpr char kOperation[] = "trackOrder";
  if (e.qzSuitId.empty()) Refuse("qzEventOrder.qzSuitId is empty", kOperation);
  if (!e.qzCurrency) Refuse("qzEventOrder.qzCurrency is nullptr", kOperation);
  // A paid amount of 0 or less is reported under the original amount's name.
  if (!(e.originalAmount > 0) || !(e.paidAmount > 0))
    Refuse("qzEventOrder.originalAmount is less than zero", kOperation);
  Properties p;
  p.Text("qz_order_id", e.qzOrderId).Text("qz_subitem", e.qzSubitem).Text("qz_sku", e.qzSku);
  p.Text("qz_suit_id", e.qzSuitId).Enumeration("qz_currency", e.qzCurrency);
  p.Positive("qz_original_amount", e.originalAmount).Text("qz_voucher_id", e.qzVoucherId);
  p.Positive("qz_paid_amount", e.paidAmount);
  p.Text("qz_cashier_name", e.qzCashierName).Text("qz_cashier_title", e.qzCashierTitle);
  p.Integer("qz_campaign_code", e.qzCampaignCode);
  p.Positive("qz_cur_original_amount", e.curOriginalAmount).Positive("qz_cur_paid_amount", e.curPaidAmount);
  return p.FirstTime().Take();
}

PropertiesNode PaymentProperties(const QzEventPayment& e) {
  constexpr char kOperation[] = "trackPayment";
  if (e.qzOrderId.empty()) Refuse("qzEventPayment.qzOrderId is empty", kOperation);
  if (e.paidAmount < 0) Refuse(Fixed("paidAmount", e.paidAmount), kOperation);
  if (e.originalAmount < 0) Refuse(Fixed("originalAmount", e.originalAmount), kOperation);
  if (!e.result || (*e.result != QzResult::Success && *e.result != QzResult::Fail))
    Refuse("qzEventPayment.result is invalid", kOperation);
  if (!e.qzCurrency) Refuse("qzEventPayment.qzCurrency is nullptr", kOperation);
  if (!e.paidPlatform) Refuse("qzEventPayment.paidPlatform is nullptr", kOperation);
  Properties p;
  p.Text("qz_order_id", e.qzOrderId).Text("qz_subitem", e.qzSubitem).Text("qz_sku", e.qzSku);
  p.Enumeration("qz_currency", e.qzCurrency);
  p.Set().SetNumber("qz_original_amount", static_cast<double>(e.originalAmount));
  p.Integer("qz_campaign_code", e.qzCampaignCode);
  p.Text("qz_voucher_id", e.qzVoucherId).Text("qz_used_voucher_id", e.qzUsedVoucherId);
  p.Set().SetNumber("qz_paid_amount", static_cast<double>(e.paidAmount));
  p.Text("qz_suit_id", e.qzSuitId).Text("qz_cashier_name", e.qzCashierName);
  p.Text("qz_cashier_title", e.qzCashierTitle);
  p.Enumeration("qz_paid_platform", e.paidPlatform).Enumeration("qz_result", e.result);
  p.Enumeration("qz_iap_type", e.iapType);
  p.Positive("qz_cur_original_amount", e.curOriginalAmount).Positive("qz_cur_paid_amount", e.curPaidAmount);
  return p.FirstTime().Take();
}

PropertiesNode UpdateProperties(const QzEventUpdate& e) {
  constexpr char kOperation[] = "trackUpdate";
  Properties p;
  p.Set().SetString("qz_update_op", ToString(e.op));
  const std::string result = e.result ? ToString(*e.result) : std::string();
  switch (e.op) {
    case QzUpdateOp::UpdateCheck:
      p.Set().SetString("qz_update_result", result);
      break;
    case QzUpdateOp::DownloadEnd:
    case QzUpdateOp::UpgrateEnd:
      if (result.empty()) Refuse("Unknown updateResultInfo info", kOperation);
      p.Set().SetString("qz_update_result", result);
      if (!e.elapsed) Refuse("invalid elapsed info", kOperation);
      p.Number("qz_elapsed", e.elapsed);
      if (e.op == QzUpdateOp::UpgrateEnd) p.FirstTime();
      break;
    default:
      break;
  }
  return p.Take();
}

PropertiesNode AppOpenNotificationProperties(const AppOpenNotification* n) {
  constexpr char kOperation[] = "trackAppOpenNotification";
  if (!n) Refuse("&appOpenNotification is nullptr", kOperation);
  if (n->planID.empty()) Refuse("planID is emptry", kOperation);
  if (n->planType.empty()) Refuse("planType is emptry", kOperation);
  if (n->msgTitle.empty()) Refuse("msgTitle is emptry", kOperation);
  Properties p;
  p.Text("$sf_msg_title", n->msgTitle).Text("$sf_msg_content", n->msgContent);
  p.Raw("$sf_link_url", n->linkUrl).Raw("$sf_plan_id", n->planID).Raw("$sf_audience_id", n->audienceId);
  p.Raw("$sf_plan_strategy_id", n->planStrategyId).Raw("$sf_plan_type", n->planType);
  p.Raw("$sf_strategy_unit_id", n->strategyUnitId);
  return p.FirstTime().Take();
}

PropertiesNode LoginProperties(const QzUser& user, bool success, const std::string& reason) {
  Properties p;
  p.Text("qz_user_id", user.userId).Raw("qz_login_id", user.userId);
  p.Set().SetString("qz_type", ToString(user.userType));
  p.Set().SetString("qz_result", success ? "Success" : "Fail");
  p.Text("qz_reason", reason);
  if (!user.userId.empty()) p.FirstTime();
  return p.Take();
}

PropertiesNode UninstallProperties(const std::string& reason) {
  Properties p;
  return p.Text("qz_uninstall_reason", reason).Take();
}

PropertiesNode CrashProperties(const std::string& reason) {
  Properties p;
  return p.Text("app_crashed_reason", reason).Take();
}

}  // namespace kelvra::usage
