/*
 * Sends user-profile properties to the analytics core. Each property name has a fixed update kind
 * (set once, increment, set or append) in a catalogue. The name-only overloads look the kind up
 * and refuse unknown names. The kind-taking overloads build the property and dispatch to the
 * matching core profile call. Pairs of a kind and a value type that make no sense, such as
 * incrementing a string, throw QzException under the unit "NativeUserTracker".
 */
#include "analytics/user_properties.h"

#include <string_view>
#include <unordered_map>

#include "analytics/core/sdk.h"
#include "analytics/qz_exception.h"

namespace kelvra::usage {
namespace {

using usage_analytics::PropertiesNode;
using usage_analytics::Sdk;

// Unit and operation names that are recorded in the thrown exceptions.
constexpr char kUnit[] = "NativeUserTracker";
constexpr char kString[] = "ProfileUserPropertyString";
constexpr char kNumber[] = "ProfileUserPropertyNumber";
constexpr char kDateTime[] = "ProfileUserPropertyDateTime";

// `where` defaults to the caller's site, because a default argument is evaluated at each call.
[[noreturn]] void Refuse(const std::string& message, const char* operation,
                         const CheckSite& where = CheckSite::current()) {
  throw QzException(message, kUnit, operation, where);
}

// Unknown names throw, for example "Not supported user property [x]!". The site is passed through,
// so it points at the public caller.
UserPropertyKind KindOrRefuse(const std::string& name, const char* operation,
                              const CheckSite& where = CheckSite::current()) {
  const std::optional<UserPropertyKind> kind = CatalogueKind(name);
  if (!kind) Refuse("Not supported user property [" + name + "]!", operation, where);
  return *kind;
}

// Shared by the int32_t and double overloads. A number can be set once, incremented or set, but
// never appended.
template <typename Value>
void SendNumber(UserPropertyKind kind, const std::string& name, Value value) {
  PropertiesNode properties;
  properties.SetNumber(name, value);
  switch (kind) {
    case UserPropertyKind::SetOnce: Sdk::ProfileSetOnce(properties); break;
    case UserPropertyKind::Increment: Sdk::ProfileIncrement(properties); break;
    case UserPropertyKind::Set: Sdk::ProfileSet(properties); break;
    case UserPropertyKind::Append:
      Refuse("user property [" + name + "] is number value, it cannot be append to list!", kNumber);
  }
}

}  // namespace

// The map is built on the first call and kept for the rest of the process. Its string_view keys
// point at string literals, so they stay valid. No entry maps to Append, so appending is reachable
// only through the kind-taking overloads.
std::optional<UserPropertyKind> CatalogueKind(const std::string& name) {
  static const auto* const catalogue = new std::unordered_map<std::string_view, UserPropertyKind>{
      {"$first_visit_time", UserPropertyKind::SetOnce},  {"qz_first_visit_date", UserPropertyKind::SetOnce},
      {"$ios_install_source", UserPropertyKind::SetOnce}, {"qz_first_paid_date", UserPropertyKind::SetOnce},
      {"qz_visit_count", UserPropertyKind::Increment},    {"qz_paid_count", UserPropertyKind::Increment},
      {"qz_consumption", UserPropertyKind::Increment},
      {"qz_label", UserPropertyKind::Set},               {"qz_os", UserPropertyKind::Set},
      {"qz_os_version", UserPropertyKind::Set},          {"qz_manufacturer", UserPropertyKind::Set},
      {"qz_model", UserPropertyKind::Set},               {"qz_app_store", UserPropertyKind::Set},
      {"qz_app_platform", UserPropertyKind::Set},        {"qz_last_app_id", UserPropertyKind::Set},
      {"qz_last_app_version", UserPropertyKind::Set},    {"qz_carrier", UserPropertyKind::Set},
      {"qz_last_visit_date", UserPropertyKind::Set},     {"aurora_pushid", UserPropertyKind::Set},
      {"qz_user_id", UserPropertyKind::Set},             {"qz_user_name", UserPropertyKind::Set},
      {"qz_user_type", UserPropertyKind::Set},           {"qz_user_nickname", UserPropertyKind::Set},
      {"qz_user_portrait", UserPropertyKind::Set},       {"qz_user_mobilephone", UserPropertyKind::Set},
      {"qz_user_email", UserPropertyKind::Set},          {"qz_user_weixin", UserPropertyKind::Set},
      {"qz_user_qq", UserPropertyKind::Set},             {"qz_user_did", UserPropertyKind::Set},
      {"qz_user_created", UserPropertyKind::Set},        {"qz_user_last_login", UserPropertyKind::Set},
      {"qz_user_last_ip", UserPropertyKind::Set},        {"qz_user_vip_level", UserPropertyKind::Set},
      {"qz_user_vip_enddate", UserPropertyKind::Set},    {"idfa", UserPropertyKind::Set},
      {"imei", UserPropertyKind::Set},                   {"android_id", UserPropertyKind::Set},
      {"oaid", UserPropertyKind::Set},                   {"qz_ip", UserPropertyKind::Set},
      {"qz_country_code", UserPropertyKind::Set},        {"qz_country", UserPropertyKind::Set},
      {"qz_province", UserPropertyKind::Set},            {"qz_city", UserPropertyKind::Set},
      {"qz_last_paid_date", UserPropertyKind::Set}};
  // The std::string name is looked up as a string_view key. A miss returns no kind rather than
  // throwing.
  const auto found = catalogue->find(name);
  if (found == catalogue->end()) return std::nullopt;
  return found->second;
}

void ProfileUserPropertyString(UserPropertyKind kind, const std::string& name, const std::string& value) {
  switch (kind) {
    case UserPropertyKind::SetOnce: Sdk::ProfileSetOnce(name, value); break;
    case UserPropertyKind::Increment:
      // Refuse never returns, so this case does not fall through into Set.
      Refuse("user property [" + name + "] is string type value, it cannot be accumulated!", kString);
    case UserPropertyKind::Set: Sdk::ProfileSet(name, value); break;
    case UserPropertyKind::Append: Sdk::ProfileAppend(name, {value}); break;
  }
}

void ProfileUserPropertyNumber(UserPropertyKind kind, const std::string& name, int32_t value) {
  SendNumber(kind, name, value);
}

void ProfileUserPropertyNumber(UserPropertyKind kind, const std::string& name, double value) {
  SendNumber(kind, name, value);
}

void ProfileUserPropertyDateTime(UserPropertyKind kind, const std::string& name, int64_t milliseconds) {
  PropertiesNode properties;
  // The milliseconds are split into seconds and a remainder: 12345 gives 12 s and 345 ms.
  properties.SetDateTime(name, milliseconds / 1000, static_cast<int32_t>(milliseconds % 1000));
  switch (kind) {
    case UserPropertyKind::SetOnce: Sdk::ProfileSetOnce(properties); break;
    case UserPropertyKind::Increment:
      Refuse("user property [" + name + "] is boolean value, it cannot be accumulative!", kDateTime);
    case UserPropertyKind::Set: Sdk::ProfileSet(properties); break;
    case UserPropertyKind::Append:
      Refuse("user property [" + name + "] is boolean value, it cannot be append to list!", kDateTime);
  }
}

// The kind comes from the catalogue. "qz_os" is a plain set, and "$ios_install_source" is set
// once.
void ProfileUserPropertyString(const std::string& name, const std::string& value) {
  ProfileUserPropertyString(KindOrRefuse(name, kString), name, value);
}

void ProfileUserPropertyNumber(const std::string& name, int32_t value) {
  // "qz_paid_count" is listed as Increment, so a value of 1 adds one to the stored count.
  ProfileUserPropertyNumber(KindOrRefuse(name, kNumber), name, value);
}

void ProfileUserPropertyNumber(const std::string& name, double value) {
  ProfileUserPropertyNumber(KindOrRefuse(name, kNumber), name, value);
}

void ProfileUserPropertyDateTime(const std::string& name, int64_t milliseconds) {
  ProfileUserPropertyDateTime(KindOrRefuse(name, kDateTime), name, milliseconds);
}

}  // namespace kelvra::usage
