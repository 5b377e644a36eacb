// Per-call context properties: named texts registered once for chosen event
// kinds and added to every event of those kinds. The installer registers one,
// the experiment group "qzc_ab". Filled before tracking, then only read, so
// several threads may read one object without a lock.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "analytics/core/object_node.h"
#include "analytics/qz_enums.h"

namespace kelvra::usage {

// The experiment group's property name.
inline constexpr char kAbPropertyName[] = "qzc_ab";

class QzContextProperties {
 public:
  enum class ValueKind { Text };
  struct Entry {
    std::shared_ptr<const std::string> value;  // shared by every kind it is registered for
    ValueKind kind = ValueKind::Text;
    std::string name;
  };

  // Raises QzException for a name registered before (nothing changes) and
  // for a kind of 15 or more (the kinds before it keep their entries).
  void setProperty(const std::string& name, const std::string& value, const std::vector<QzEvent>& kinds);
  // Raises QzException for a kind of 15 or more.
  const std::vector<Entry>& getEventProperties(QzEvent kind) const;

  // True for one to three bytes: an upper-case letter, then letters or
  // digits; false for the empty text; QzException for anything else.
  static bool isValidABValue(const std::string& value);

 private:
  std::unordered_map<std::string, std::shared_ptr<const std::string>> values_;
  std::vector<Entry> kinds_[kQzEventCount];
};

// Adds the kind's entries to `properties` in registration order, replacing
// properties of the same name; false when the kind has none.
bool AddContextProperties(QzEvent kind, usage_analytics::PropertiesNode& properties,
                          const QzContextProperties& context);

}  // namespace kelvra::usage
