/*
 * Stores context properties and hands them out by event kind. setProperty claims each name once in
 * values_, then appends an entry sharing that string to the list of each requested kind.
 * getEventProperties returns that list for AddContextProperties to copy into an event. Every kind
 * is range-checked, and each refusal is raised as a QzException tagged with this unit and the
 * calling operation.
 */
#include "analytics/context_properties.h"

#include "analytics/qz_exception.h"

namespace kelvra::usage {
namespace {

constexpr char kUnit[] = "QzContextProperties";

[[noreturn]] void Refuse(const std::string& message, const char* operation,
                         const CheckSite& where = CheckSite::current()) {
  throw QzException(message, kUnit, operation, where);
}

void CheckKind(QzEvent kind, const char* operation,
               const CheckSite& where = CheckSite::current()) {
  const auto index = static_cast<int32_t>(kind);
  // Negative values are refused as well as values at or past kQzEventCount, so the array index
  // used by the callers stays in range.
  if (index < 0 || index >= kQzEventCount) Refuse("QzEvent[" + std::to_string(index) + "] overflow!", operation, where);
}

// As the C library's classes judge them in the "C" locale.
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsAlnum(unsigned char c) { return IsUpper(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

void QzContextProperties::setProperty(const std::string& name, const std::string& value,
                                      const std::vector<QzEvent>& kinds) {
  auto shared = std::make_shared<const std::string>(value);
  // The name is claimed before the kinds are checked. After a bad kind the name stays registered,
  // and the kinds earlier in the list keep their entries.
  if (!values_.emplace(name, shared).second) Refuse("Property[" + name + "] already exist!", "setProperty");
  for (const QzEvent kind : kinds) {
    CheckKind(kind, "setProperty");
    kinds_[static_cast<int32_t>(kind)].push_back({shared, ValueKind::Text, name});
  }
}

const std::vector<QzContextProperties::Entry>& QzContextProperties::getEventProperties(QzEvent kind) const {
  CheckKind(kind, "getEventProperties");
  return kinds_[static_cast<int32_t>(kind)];
}

bool QzContextProperties::isValidABValue(const std::string& value) {
  constexpr char kOperation[] = "isValidABValue";
  if (value.empty()) return false;
  // Length is tested before content. "abcd" is refused for its length and "a" for its first
  // character, while "Z" and "A1" return true.
  if (value.size() > 3) Refuse("value's length is great than 3.", kOperation);
  const auto at = [&](size_t i) { return static_cast<unsigned char>(value[i]); };
  if (!IsUpper(at(0))) Refuse("First char is not in A to Z", kOperation);
  if (value.size() > 1 && !IsAlnum(at(1))) Refuse("second char is not in A to Z and 0 to 9", kOperation);
  if (value.size() > 2 && !IsAlnum(at(2))) Refuse("third char is not in A to Z and 0 to 9", kOperation);
  return true;
}

bool AddContextProperties(QzEvent kind, usage_analytics::PropertiesNode& properties,
                          const QzContextProperties& context) {
  const auto& entries = context.getEventProperties(kind);
  for (const auto& entry : entries) properties.SetString(entry.name, *entry.value);
  return !entries.empty();
}

}  // namespace kelvra::usage
