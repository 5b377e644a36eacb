/*
 * Builds the property set for each tracked event from its record, and raises QzException when a
 * record fails its checks. Each public function first checks its required fields in a fixed order,
 * so the first failure's message is the one the caller sees. It then feeds the fields into the
 * local Properties builder, whose methods each decide whether a field is sent and in what form.
 * Required texts are normalised once by Required and handed to Value, so the text that was checked
 * is the text that is sent. Most sets add the "$is_first_time" flag before Take moves the node
 * out.
 */
#include "analytics/record_properties.h"

#include <cmath>
#include <cstdio>

#include "analytics/normalize_utf8.h"
#include "analytics/qz_exception.h"

namespace kelvra::usage {
namespace {

// Every QzException raised in this file names this unit.
constexpr char kUnit[] = "UsageTrackerImpl";

// The default argument is evaluated at the caller, so the line is the caller's. Required and
// CheckAmount pass their own `where` on, so the line names the check inside the event function,
// not the helper.
[[noreturn]] void Refuse(const std::string& message, const char* operation,
                         const CheckSite& where = CheckSite::current()) {
  throw QzException(message, kUnit, operation, where);
}

// Collects one event's properties by the field rules.
class Properties {
 public:
  // Normalised to UTF-8, only when the normalised text is non-empty.
  Properties& Text(const char* name, const std::string& value) {
    // An empty value is left out without being normalised.
    if (value.empty()) return *this;
    const std::string text = NormalizeUtf8(value);
    // A non-empty value that normalises to nothing is also left out, never sent as an empty text.
    if (!text.empty()) set_.SetString(name, text);
    return *this;
  }
  // A required field's normalised text (see Required).
  Properties& Value(const char* name, const std::string& text) {
    // Nothing is checked here, because callers pass Required's result, which is never empty.
    set_.SetString(name, text);
    return *this;
  }
  // Sent as given, only when non-empty.
  Properties& Raw(const char* name, const std::string& value) {
    if (!value.empty()) set_.SetString(name, value);
    return *this;
  }
  Properties& Integer(const char* name, const Optional<int32_t>& value) {
    // An absent optional sends no key, while a present 0 is sent.
    if (value) set_.SetNumber(name, *value);
    return *this;
  }
  Properties& Number(const char* name, const Optional<float>& value) {
    if (value) set_.SetNumber(name, static_cast<double>(*value));
    return *this;
  }
  Properties& Positive(const char* name, float value) {
    // Zero, negatives and NaN all fail `> 0` and are left out; for example, 0 and -2.5 send
    // nothing.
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
    // Unlike Enumeration, which would send "Unknown" (as Share does for its result), this leaves
    // Unknown out.
    if (value && (*value == QzResult::Success || *value == QzResult::Cancelled || *value == QzResult::Fail))
      set_.SetString(name, ToString(*value));
    return *this;
  }
  Properties& FirstTime() {
    set_.SetBool("$is_first_time", true);
    return *this;
  }
  PropertiesNode& Set() { return set_; }
  // Moves the node out, so the builder is not used afterwards.
  PropertiesNode Take() { return std::move(set_); }

 private:
  PropertiesNode set_;
};

// Prints with "%f", which gives six decimals: label "paidAmount" with -1.5 gives "paidAmount =
// -1.500000 is invalid".
std::string Fixed(const char* label, float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return std::string(label) + " = " + text + " is invalid";
}

// A required text field is checked as it will be sent: normalised. A text
// that is neither UTF-8 nor in the ANSI code page normalises to nothing and
// is as absent as an empty one.
std::string Required(const std::string& value, const char* message, const char* operation,
                     const CheckSite& where = CheckSite::current()) {
  std::string text = NormalizeUtf8(value);
  if (text.empty()) Refuse(message, operation, where);
  return text;
}

// A payment amount must be a number (a NaN or an infinity has no JSON form
// and would go out as null) and must not be negative.
void CheckAmount(const char* label, float value, const char* operation,
                 const CheckSite& where = CheckSite::current()) {
  // The checks run as NaN, then infinity, then negative. Since -0.0 is not below 0, it passes.
  if (std::isnan(value)) Refuse(std::string(label) + " = nan is invalid", operation, where);
  if (std::isinf(value)) Refuse(std::string(label) + (value > 0 ? " = inf" : " = -inf") + " is invalid", operation, where);
  if (value < 0) Refuse(Fixed(label, value), operation, where);
}

}  // namespace

PropertiesNode ClickProperties(const QzEventClick& e) {
  // Required runs before any property is built, so a failed check sends nothing.
  const std::string name = Required(e.name, "qzEventClick.name is empty", "trackClick");
  Properties p;
  p.Text("qz_aname", e.aname).Value("qz_name", name);
  // The click type has no absent form and is always sent. ToString raises for a value outside its
  // table.
  p.Set().SetString("qz_click_type", ToString(e.clickType));
  p.Text("qz_title", e.title).Text("qz_module", e.module).Text("qz_position", e.position);
  p.Integer("qz_tab_index", e.tabIndex).Text("qz_tab_name", e.tabName);
  p.Integer("qz_banner_index", e.bannerIndex).Text("qz_banner_name", e.bannerName);
  return p.FirstTime().Take();
}

PropertiesNode ViewProperties(const QzEventView& e) {
  const std::string name = Required(e.name, "qzEventView.name is empty", "trackView");
  Properties p;
  p.Text("qz_aname", e.aname).Value("qz_name", name).Text("qz_title", e.title).Text("qz_position", e.position);
  return p.FirstTime().Take();
}

PropertiesNode CashierProperties(const QzEventCashier& e) {
  const std::string name = Required(e.qz_cashier_name, "qzEventCashier.qz_cashier_name is empty", "trackCashier");
  Properties p;
  p.Value("qz_cashier_name", name)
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
  const std::string name = Required(e.name, "qzEventTask.name is empty", "trackTask");
  Properties p;
  p.Text("qz_aname", e.aname).Value("qz_task_name", name).Text("qz_reason", e.reason);
  p.Number("qz_task_elapsed", e.elapsed).Outcome("qz_task_result", e.result);
  return p.FirstTime().Take();
}

PropertiesNode FileProperties(const QzEventFile& e) {
  const std::string aname = Required(e.aname, "qzEventFile.aname is empty", "trackFile");
  Properties p;
  p.Value("qz_aname", aname).Text("qz_name", e.name).Enumeration("qz_io", e.io).Text("qz_ext", e.ext);
  // Size goes through Positive, so 0 or a negative size is left out.
  if (e.size) p.Positive("qz_size", *e.size);
  p.Integer("qz_duration", e.duration).Number("qz_fps", e.fps).Number("qz_bps", e.bps);
  p.Integer("qz_width", e.width).Integer("qz_height", e.height).Integer("qz_depth", e.depth);
  p.Outcome("qz_result", e.result);
  return p.FirstTime().Take();
}

PropertiesNode OrderProperties(const QzEventOrder& e) {
  constexpr char kOperation[] = "trackOrder";
  const std::string suitId = Required(e.qzSuitId, "qzEventOrder.qzSuitId is empty", kOperation);
  // The checks run as suit id, then currency, then amounts. A NaN amount also fails the `> 0` test
  // below.
  if (!e.qzCurrency) Refuse("qzEventOrder.qzCurrency is nullptr", kOperation);
  // A paid amount of 0 or less is reported under the original amount's name.
  if (!(e.originalAmount > 0) || !(e.paidAmount > 0))
    Refuse("qzEventOrder.originalAmount is less than zero", kOperation);
  Properties p;
  p.Text("qz_order_id", e.qzOrderId).Text("qz_subitem", e.qzSubitem).Text("qz_sku", e.qzSku);
  p.Value("qz_suit_id", suitId).Enumeration("qz_currency", e.qzCurrency);
  // The checks above guarantee both amounts are above 0, so these are always sent. The cur amounts
  // may still be left out.
  p.Positive("qz_original_amount", e.originalAmount).Text("qz_voucher_id", e.qzVoucherId);
  p.Positive("qz_paid_amount", e.paidAmount);
  p.Text("qz_cashier_name", e.qzCashierName).Text("qz_cashier_title", e.qzCashierTitle);
  p.Integer("qz_campaign_code", e.qzCampaignCode);
  p.Positive("qz_cur_original_amount", e.curOriginalAmount).Positive("qz_cur_paid_amount", e.curPaidAmount);
  return p.FirstTime().Take();
}

PropertiesNode PaymentProperties(const QzEventPayment& e) {
  constexpr char kOperation[] = "trackPayment";
  const std::string orderId = Required(e.qzOrderId, "qzEventPayment.qzOrderId is empty", kOperation);
  // Paid is checked before original, so when both are invalid the message names paidAmount.
  CheckAmount("paidAmount", e.paidAmount, kOperation);
  CheckAmount("originalAmount", e.originalAmount, kOperation);
  // Cancelled and Unknown are refused here, even though the Outcome rule elsewhere accepts
  // Cancelled.
  if (!e.result || (*e.result != QzResult::Success && *e.result != QzResult::Fail))
    Refuse("qzEventPayment.result is invalid", kOperation);
  if (!e.qzCurrency) Refuse("qzEventPayment.qzCurrency is nullptr", kOperation);
  if (!e.paidPlatform) Refuse("qzEventPayment.paidPlatform is nullptr", kOperation);
  Properties p;
  p.Value("qz_order_id", orderId).Text("qz_subitem", e.qzSubitem).Text("qz_sku", e.qzSku);
  p.Enumeration("qz_currency", e.qzCurrency);
  // Sent without the Positive rule, so an amount of 0 goes out, unlike in Order.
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
  // An absent result becomes the empty text.
  const std::string result = e.result ? ToString(*e.result) : std::string();
  switch (e.op) {
    case QzUpdateOp::UpdateCheck:
      // UpdateCheck sends qz_update_result even when the result is absent, as an empty text.
      p.Set().SetString("qz_update_result", result);
      break;
    case QzUpdateOp::DownloadEnd:
    case QzUpdateOp::UpgrateEnd:
      if (result.empty()) Refuse("Unknown updateResultInfo info", kOperation);
      p.Set().SetString("qz_update_result", result);
      if (!e.elapsed) Refuse("invalid elapsed info", kOperation);
      p.Number("qz_elapsed", e.elapsed);
      // Only UpgrateEnd carries the first-time flag. DownloadStart and UpgrateStart send just
      // qz_update_op.
      if (e.op == QzUpdateOp::UpgrateEnd) p.FirstTime();
      break;
    default:
      break;
  }
  return p.Take();
}

PropertiesNode AppOpenNotificationProperties(const AppOpenNotification* n) {
  constexpr char kOperation[] = "trackAppOpenNotification";
  // The pointer is checked first. planID and planType are then checked as given, and only the
  // title is checked after normalisation.
  if (!n) Refuse("&appOpenNotification is nullptr", kOperation);
  if (n->planID.empty()) Refuse("planID is emptry", kOperation);
  if (n->planType.empty()) Refuse("planType is emptry", kOperation);
  const std::string title = Required(n->msgTitle, "msgTitle is emptry", kOperation);
  Properties p;
  p.Value("$sf_msg_title", title).Text("$sf_msg_content", n->msgContent);
  p.Raw("$sf_link_url", n->linkUrl).Raw("$sf_plan_id", n->planID).Raw("$sf_audience_id", n->audienceId);
  p.Raw("$sf_plan_strategy_id", n->planStrategyId).Raw("$sf_plan_type", n->planType);
  p.Raw("$sf_strategy_unit_id", n->strategyUnitId);
  return p.FirstTime().Take();
}

PropertiesNode LoginProperties(const QzUser& user, bool success, const std::string& reason) {
  Properties p;
  // The user id is sent twice: normalised as qz_user_id and as given as qz_login_id. An id that
  // normalises to nothing therefore sends only qz_login_id.
  p.Text("qz_user_id", user.userId).Raw("qz_login_id", user.userId);
  p.Set().SetString("qz_type", ToString(user.userType));
  p.Set().SetString("qz_result", success ? "Success" : "Fail");
  p.Text("qz_reason", reason);
  // The test is on the id as given, not on its normalised form.
  if (!user.userId.empty()) p.FirstTime();
  return p.Take();
}

PropertiesNode UninstallProperties(const std::string& reason) {
  Properties p;
  // Uninstall and crash sets carry no first-time flag.
  return p.Text("qz_uninstall_reason", reason).Take();
}

PropertiesNode CrashProperties(const std::string& reason) {
  Properties p;
  return p.Text("app_crashed_reason", reason).Take();
}

}  // namespace kelvra::usage
