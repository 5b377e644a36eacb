/*
 * Runs the usage tracker: it starts the analytics core under the device's stored identity,
 * registers preset super properties, and sends one event per track call. Each event carries its
 * context properties, may trigger profile updates, and is then delivered. Start must run before
 * any track call, because the core, the logger and the stored state are set up there. Identity,
 * locale and VIP level live in a shared TrackerState guarded by stateMutex_. Sign-ins, payments
 * and destruction save that state to disk. A pending-record count decides whether the destructor
 * flushes before it shuts the core down.
 */
#include "analytics/usage_tracker_impl.h"

#include <chrono>

#include "analytics/analytics_files.h"
#include "analytics/core/record_builder.h"
#include "analytics/core/sdk.h"
#include "analytics/device_identity.h"
#include "analytics/normalize_utf8.h"
#include "analytics/qz_exception.h"
#include "analytics/record_properties.h"
#include "analytics/system_facts.h"
#include "analytics/user_properties.h"
#include "utils/text_convert.h"
#include "utils/work_folder.h"

namespace kelvra::usage {

// The collection server's host lies under the reserved ".example" domain
// until a real one is configured ("AnalyticsUrl" in the settings file).
const char kDefaultCollectionUrl[] = "https://collect.pellux.example/sa?project=pc";

namespace {

using usage_analytics::Sdk;

// Sent unchanged as "$ios_install_source", both on the activity event and as a set-once profile
// property.
constexpr char kInstallSource[] = "android_id=123##imei=1234##mac=123";
// The end of a tracker starts no post later than this after it began; a
// post is cut off after 3 s, and the core's shutdown waits for a delivery
// in its send task only until then, so the end takes at most about 13 s
// however the collection server behaves.
constexpr auto kEndPostWindow = std::chrono::seconds(10);
// Added to the end of the post window to give the deadline for the core's shutdown.
constexpr auto kPostLimit = std::chrono::seconds(3);
// Upper bound on flush attempts in the destructor. The loop also stops as soon as nothing is
// pending or the post window has closed.
constexpr int kShutdownFlushes = 3;

// Converts between UTF-8 and wide text, mainly for the data folder's paths.
std::wstring Wide(const std::string& text) { return Utils::NarrowToWide(text, Utils::kUtf8CodePage); }
std::string Narrow(const std::wstring& text) { return Utils::WideToNarrow(text, Utils::kUtf8CodePage); }

// Throws with unit "UsageTrackerImpl" and operation "init". The default argument is evaluated at
// each call, so `where` is taken at the caller.
[[noreturn]] void StartFailed(const std::string& message,
                              const CheckSite& where = CheckSite::current()) {
  throw QzException(message, "UsageTrackerImpl", "init", where);
}

}  // namespace

// Only normalizes and stores the configuration; disk, logger and core are set up later, in Start.
// delivery_ is copied from state_->delivery, which works only because state_ is declared, and so
// built, before it. That copy keeps the delivery state alive after the destructor resets state_.
UsageTrackerImpl::UsageTrackerImpl(const UsageTrackerConfig& config)
    : serverUrl_(NormalizeUtf8(config.serverUrl)),
      appName_(NormalizeUtf8(config.appName)),
      appVersion_(NormalizeUtf8(config.appVersion)),
      appStore_(NormalizeUtf8(config.appStore)),
      dlAppId_(NormalizeUtf8(config.dlAppId)),
      dlAppVersion_(NormalizeUtf8(config.dlAppVersion)),
      edition_(config.edition),
      state_(std::make_unique<TrackerState>()),
      delivery_(state_->delivery) {
  state_->logFilePath = NormalizeUtf8(config.logFilePath);
}

// The three required names are checked first, so a missing one throws before any folder is created
// or the core is started.
void UsageTrackerImpl::Start() {
  if (appName_.empty()) StartFailed("appName is empty");
  if (appVersion_.empty()) StartFailed("appVersion is empty");
  if (appStore_.empty()) StartFailed("appStore is empty");
  // The count grows only with deferred deliveries and profile updates from here on. The destructor
  // flushes while it is above zero.
  delivery_->PendingCount = 0;

  std::string distinctId;
  bool isLogined;
  {
    std::lock_guard lock(stateMutex_);
    TrackerState& state = *state_;
    const AnalyticsFiles files = LocateAnalyticsFiles(Wide(appName_));
    state.dataDirectory = files.dataDirectory;
    state.stateFilePath = files.stateFile;
    Utils::CreateFolderTree(state.dataDirectory);
    // The default address is filled in before ApplyResetRule, which is given serverUrl_, so the
    // rule never sees an empty address.
    if (serverUrl_.empty()) serverUrl_ = kDefaultCollectionUrl;
    // The reset rule works on the state just loaded, so loading must come first.
    LoadState(state);
    ApplyResetRule(state, serverUrl_);
    // A configured log path wins. Otherwise, with appName "Setup", the path is the data directory
    // followed directly by "Setup_QZSLog.txt", with no separator added. Without a data directory
    // the path stays empty.
    if (state.logFilePath.empty() && !state.dataDirectory.empty())
      state.logFilePath = Narrow(state.dataDirectory) + appName_ + "_QZSLog.txt";
    // The core's identity is the signed-in user's id, otherwise the device's distinct id. It is
    // copied under the lock so that Init runs without holding it.
    distinctId = state.isLogined ? state.UserId : state.DistinctId;
    isLogined = state.isLogined;
  }
  logger_ = std::make_unique<NativeTrackLogger>();
  logger_->Open(state_->logFilePath);

  // Named like the log file. The staging path is empty when there is no data directory.
  const std::string staging =
      state_->dataDirectory.empty() ? std::string() : Narrow(state_->dataDirectory) + appName_ + "_QZSStaging.txt";
  // The presets and the application info go through the core, so they may only be registered once
  // Init has succeeded.
  if (!Sdk::Init(staging, serverUrl_, distinctId, isLogined, &core_)) StartFailed("usage_analytics::Sdk::Init is failed");
  RegisterPresets();
  WriteApplicationInfo(*state_, appStore_, appName_, appVersion_);
}

// Super properties registered here are attached to every later event. qz_user_id is added only
// when a user id was already stored.
void UsageTrackerImpl::RegisterPresets() {
  PropertiesNode presets;
  presets.SetString("qz_app_id", appName_);
  presets.SetString("$app_version", appVersion_);
  presets.SetString("$app_id", appName_);
  presets.SetString("qz_app_store", appStore_);
  // The edition is kept as int32_t and cast to QzEdition only to get its name.
  presets.SetString("qz_edition", ToString(static_cast<QzEdition>(edition_)));
  // Optional ids are left out when they are empty rather than sent blank.
  if (!dlAppId_.empty()) presets.SetString("qz_dlapp_id", dlAppId_);
  if (!dlAppVersion_.empty()) presets.SetString("qz_dlapp_version", dlAppVersion_);
  presets.SetString("qz_app_platform", kOsName);
  presets.SetString("qz_track_type", "Client");
  presets.SetString("qz_sdk_version", "3.3.8");
  presets.SetString("qz_sdk", "WindowsCPP");
  presets.SetString("$os", kOsName);
  presets.SetString("$os_version", OsVersion());
  const ScreenSize screen = PrimaryScreenSize();
  presets.SetNumber("$screen_height", int32_t{screen.height});
  presets.SetNumber("$screen_width", int32_t{screen.width});
  {
    std::lock_guard lock(stateMutex_);
    if (!state_->UserId.empty()) presets.SetString("qz_user_id", state_->UserId);
  }
  Sdk::RegisterSuperProperties(presets);
  // Empty text makes RegisterLocale fall back to the system locale, until setLocale replaces it.
  RegisterLocale(std::string());
}

// The normalized text is stored under the lock, then registered outside it.
void UsageTrackerImpl::setLocale(const std::string& locale) {
  const std::string text = NormalizeUtf8(locale);
  {
    std::lock_guard lock(stateMutex_);
    state_->locale = text;
  }
  RegisterLocale(text);
}

// For "zh_CN" this gives language "zh", country "CN" and locale "zh_CN". Text with no underscore,
// or one that starts with "_", leaves the language empty and falls back to the system locale.
// "en_" keeps language "en" with an empty country.
void UsageTrackerImpl::RegisterLocale(const std::string& text) {
  std::string language, country, locale;
  const size_t underscore = text.find('_');
  if (underscore != std::string::npos) {
    language = text.substr(0, underscore);
    country = text.substr(underscore + 1);
    locale = text;
  }
  if (language.empty()) {
    const LocaleNames system = UserLocaleNames();
    language = system.language;
    country = system.country;
    // The fallback locale is rebuilt from its parts, for example "en" and "US" give "en_US".
    locale = language + "_" + country;
  }
  PropertiesNode properties;
  properties.SetString("qz_l10n_locale", locale);
  properties.SetString("qz_l10n_language", language);
  properties.SetString("qz_l10n_country", country);
  Sdk::RegisterSuperProperties(properties);
}

// `properties` is taken by value, so the context is added to this call's own copy.
void UsageTrackerImpl::Track(QzEvent kind, const std::string& eventName, PropertiesNode properties,
                             const QzContextProperties& context) {
  AddContextProperties(kind, properties, context);
  Sdk::Track(eventName, properties);
}

// Only Deferred raises the pending count. Immediate and DeferredUncounted leave it unchanged, and
// only Immediate is passed as true.
void UsageTrackerImpl::Deliver(Delivery mode) {
  if (mode == Delivery::Deferred) delivery_->PendingCount.fetch_add(1);
  usage_analytics::Deliver(delivery_, mode == Delivery::Immediate);
}

void UsageTrackerImpl::trackActivity(const QzContextProperties& context) {
  // Context first: here the event's own values win.
  PropertiesNode properties;
  AddContextProperties(QzEvent::Activity, properties, context);
  if (!appStore_.empty()) properties.SetString("qz_app_store", appStore_);
  if (!appName_.empty()) {
    properties.SetString("qz_app_id", appName_);
    properties.SetString("$app_id", appName_);
  }
  if (!appVersion_.empty()) properties.SetString("$app_version", appVersion_);
  properties.SetString("$ios_install_source", kInstallSource);
  if (const std::string agent = UserAgent(); !agent.empty()) properties.SetString("$user_agent", agent);
  properties.SetBool("$is_first_time", true);
  properties.SetString("$os", kOsName);
  properties.SetString("$os_version", OsVersion());
  // Sent as an installation event rather than a plain track. It is followed by the visit profile
  // update and an immediate delivery.
  Sdk::TrackInstallation("QzEventActivity", properties);
  VisitProfileUpdate();
  Deliver(Delivery::Immediate);
}

// The signed-in check is read under the lock, but the profile update runs outside it.
void UsageTrackerImpl::trackLaunch(const QzContextProperties& context) {
  Track(QzEvent::PaLaunchPal, "QzEventLaunch", PropertiesNode(), context);
  bool signedIn;
  {
    std::lock_guard lock(stateMutex_);
    signedIn = !state_->UserId.empty();
  }
  if (signedIn) LaunchProfileUpdate();
  Deliver(Delivery::Immediate);
}

void UsageTrackerImpl::trackLogin(const QzUser& user, bool success, const std::string& reason,
                                  const QzContextProperties& context) {
  Track(QzEvent::Login, "QzEventLogin", LoginProperties(user, success, reason), context);
  // SignIn runs whenever the id is non-empty, whatever `success` says.
  if (!user.userId.empty()) SignIn(user);
  Deliver(Delivery::Immediate);
}

void UsageTrackerImpl::trackClick(const QzEventClick& event, const QzContextProperties& context) {
  Track(QzEvent::Click, "QzEventClick", ClickProperties(event), context);
  Deliver(Delivery::Deferred);
}

void UsageTrackerImpl::trackView(const QzEventView& event, const QzContextProperties& context) {
  Track(QzEvent::View, "QzEventView", ViewProperties(event), context);
  Deliver(Delivery::Deferred);
}

void UsageTrackerImpl::trackCashier(const QzEventCashier& event, const QzContextProperties& context) {
  Track(QzEvent::Cashier, "QzEventCashier", CashierProperties(event), context);
  Deliver(Delivery::Deferred);
}

void UsageTrackerImpl::trackShare(const QzEventShare& event, const QzContextProperties& context) {
  Track(QzEvent::Share, "QzEventShare", ShareProperties(event), context);
  Deliver(Delivery::Deferred);
}

void UsageTrackerImpl::trackTask(const QzEventTask& event, const QzContextProperties& context) {
  Track(QzEvent::Task, "QzEventTask", TaskProperties(event), context);
  // Uncounted: a task record alone does not make the destructor flush.
  Deliver(Delivery::DeferredUncounted);
}

void UsageTrackerImpl::trackFile(const QzEventFile& event, const QzContextProperties& context) {
  Track(QzEvent::File, "QzEventFile", FileProperties(event), context);
  Deliver(Delivery::Deferred);
}

void UsageTrackerImpl::trackOrder(const QzEventOrder& event, const QzContextProperties& context) {
  Track(QzEvent::Order, "QzEventOrder", OrderProperties(event), context);
  Deliver(Delivery::Deferred);
}

void UsageTrackerImpl::trackPayment(const QzEventPayment& event, const QzContextProperties& context) {
  Track(QzEvent::Payment, "QzEventPayment", PaymentProperties(event), context);
  PaymentProfileUpdate(event);
  // Delivered immediately, together with the payment's profile updates.
  Deliver(Delivery::Immediate);
}

void UsageTrackerImpl::trackUninstall(const std::string& reason, const QzContextProperties& context) {
  Track(QzEvent::Uninstall, "QzEventUninstall", UninstallProperties(reason), context);
  Deliver(Delivery::Immediate);
}

void UsageTrackerImpl::trackCrash(const std::string& reason) {
  // Sent without context properties or an event kind, straight through the core.
  Sdk::Track("AppCrashed", CrashProperties(reason));
  Deliver(Delivery::Immediate);
}

void UsageTrackerImpl::trackUpdate(const QzEventUpdate& event, const QzContextProperties& context) {
  Track(QzEvent::Update, "QzEventUpdate", UpdateProperties(event), context);
  Deliver(Delivery::Immediate);
}

void UsageTrackerImpl::trackAppOpenNotification(const AppOpenNotification* notification,
                                                const QzContextProperties& context) {
  Track(QzEvent::AppOpenNotification, "AppOpenNotification", AppOpenNotificationProperties(notification),
        context);
  Deliver(Delivery::DeferredUncounted);
}

void UsageTrackerImpl::VisitProfileUpdate() {
  // All three dates get the same timestamp. Each name must be in the user-property catalogue, or
  // the call throws.
  const int64_t now = usage_analytics::NowMilliseconds();
  ProfileUserPropertyDateTime("$first_visit_time", now);
  ProfileUserPropertyDateTime("qz_first_visit_date", now);
  ProfileUserPropertyDateTime("qz_last_visit_date", now);
  ProfileUserPropertyString("qz_os", kOsName);
  ProfileUserPropertyString("qz_os_version", OsVersion());
  ProfileUserPropertyString("qz_app_store", appStore_);
  ProfileUserPropertyString("qz_app_platform", kOsName);
  ProfileUserPropertyString("qz_last_app_id", appName_);
  ProfileUserPropertyString("qz_last_app_version", appVersion_);
  ProfileUserPropertyString("$ios_install_source", kInstallSource);
  // Raises the pending count so that the destructor flushes these updates if they are still
  // queued.
  delivery_->PendingCount.fetch_add(9);
}

void UsageTrackerImpl::LaunchProfileUpdate() {
  const int64_t now = usage_analytics::NowMilliseconds();
  ProfileUserPropertyDateTime("$first_visit_time", now);
  ProfileUserPropertyDateTime("qz_first_visit_date", now);
  ProfileUserPropertyDateTime("qz_last_visit_date", now);
  delivery_->PendingCount.fetch_add(4);
}

// qz_paid_count is incremented by 1 and qz_consumption by paidAmount, per the catalogue's kinds.
// The VIP level becomes 1 and is saved at once, only when a result is present and is Success.
void UsageTrackerImpl::PaymentProfileUpdate(const QzEventPayment& payment) {
  const int64_t now = usage_analytics::NowMilliseconds();
  ProfileUserPropertyNumber("qz_paid_count", int32_t{1});
  ProfileUserPropertyNumber("qz_consumption", static_cast<double>(payment.paidAmount));
  ProfileUserPropertyDateTime("qz_first_paid_date", now);
  ProfileUserPropertyDateTime("qz_last_paid_date", now);
  delivery_->PendingCount.fetch_add(4);
  if (payment.result && *payment.result == QzResult::Success) {
    std::lock_guard lock(stateMutex_);
    state_->UserVipLevel = 1;
    SaveState(*state_);
  }
}

// The VIP level is updated on every call. Signup, the ids and the qz_user_id super property are
// set only on the first sign-in, so a later sign-in with another id keeps the first one. The state
// is saved each time.
void UsageTrackerImpl::SignIn(const QzUser& user) {
  // One step under the lock, so two sign-ins never interleave their updates.
  std::lock_guard lock(stateMutex_);
  TrackerState& state = *state_;
  state.UserVipLevel = user.vipLevel;
  if (!state.isLogined || state.UserId.empty()) {
    Sdk::TrackSignup(user.userId);  // also makes the user's id the core's distinct id
    state.isLogined = true;
    state.UserId = user.userId;
    state.DistinctId = user.userId;
    PropertiesNode userId;
    userId.SetString("qz_user_id", user.userId);
    Sdk::RegisterSuperProperties(userId);
  }
  SaveState(state);
}

std::string UsageTrackerImpl::getPrimaryDistinctId() {
  std::lock_guard lock(stateMutex_);
  return state_->PrimaryDistinctId;
}

TrackLogger* UsageTrackerImpl::getLogger() { return logger_.get(); }

// Copies the whole state while holding the lock.
TrackerState UsageTrackerImpl::State() const {
  std::lock_guard lock(stateMutex_);
  return *state_;
}

// The state is saved first, even when this tracker never started the core.
UsageTrackerImpl::~UsageTrackerImpl() {
  {
    std::lock_guard lock(stateMutex_);
    SaveState(*state_);
  }
  // Only the tracker that started the core ends it: a core found running
  // (or started after this tracker's had gone) belongs to another tracker.
  if (const std::shared_ptr<Sdk> core = core_.lock(); core && core == Sdk::Instance()) {
    using Clock = std::chrono::steady_clock;
    // Called at time t, no post starts after t+10 s, and the shutdown is given t+13 s.
    const Clock::time_point lastPost = Clock::now() + kEndPostWindow;
    const auto beforeLastPost = [lastPost] { return Clock::now() < lastPost; };
    // Deliveries on threads of their own start no further post; a deferred
    // one still counts its record, so let them finish (each within one
    // post) and what they count is flushed below, not staged.
    delivery_->Ending = true;
    usage_analytics::WaitForDeliveryThreadsUntil(lastPost);
    for (int attempt = 0; attempt < kShutdownFlushes && delivery_->PendingCount.load() > 0 && beforeLastPost();
         ++attempt) {
      // The flush is given the same deadline check. Success clears the count, and a failure
      // retries while attempts and time remain.
      if (Sdk::Flush(beforeLastPost)) {
        delivery_->PendingCount = 0;
        break;
      }
    }
    Sdk::Shutdown(core_, lastPost + kPostLimit);
  }
  // delivery_ holds its own share of the delivery state, so it stays valid after this.
  state_.reset();
  // The logger is closed last, after the core is shut down and the state dropped.
  if (logger_) logger_->Close();
  logger_.reset();
}

}  // namespace kelvra::usage
