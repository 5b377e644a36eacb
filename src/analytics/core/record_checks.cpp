/*
 * Checks record names, ids and property sets, writing the reason for each failure to standard
 * error. CheckProperties and CheckNoObject share IsNoObject for the rule against object values.
 */
#include "analytics/core/record_checks.h"

#include "utils/standard_streams.h"

namespace usage_analytics {
namespace {

constexpr size_t kMaxNameBytes = 100;
constexpr size_t kMaxIdBytes = 255;

// Only ASCII letters count, so any byte of a multi-byte UTF-8 character makes a name fail.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Returns true when the value is not an object. Otherwise it names the property on standard error
// and returns false.
bool IsNoObject(const std::string& name, const utils::ValueNode& value) {
  if (value.kind() != utils::ValueNode::OBJECT) return true;
  Utils::WriteStandardError("The property '" + name + "' should not be Object type.");
  return false;
}

}  // namespace

bool CheckName(const std::string& label, const std::string& text) {
  if (text.empty() || text.size() > kMaxNameBytes) {
    Utils::WriteStandardError("The " + label + " is empty or too long, max length is 100");
    return false;
  }
  bool valid = true;
  // Stops at the first bad byte. For example, "$time" and "a9" pass, "9a" fails on its first byte,
  // and "a-b" fails on its second.
  for (size_t i = 0; i < text.size() && valid; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    valid = IsLetter(c) || c == '$' || c == '_' || (i > 0 && IsDigit(c));
  }
  if (!valid) Utils::WriteStandardError("The " + label + " need to be a valid variable name.");
  return valid;
}

bool CheckId(const std::string& label, const std::string& text) {
  if (text.empty()) {
    Utils::WriteStandardError("The " + label + " is empty.\n");
    return false;
  }
  if (text.size() > kMaxIdBytes) {
    Utils::WriteStandardError("The " + label + " is too long, max length is 255.\n");
    return false;
  }
  return true;
}

bool CheckProperties(const utils::ObjectNode& properties) {
  // The key is checked before the value rules, and the first failing property ends the walk with
  // false. An empty set passes.
  for (const auto& [name, value] : properties) {
    if (!CheckName("Property Key", name)) return false;
    if (name == "$time" && value.kind() != utils::ValueNode::DATETIME) {
      Utils::WriteStandardError("The property '$time' should be DateTime type.");
      return false;
    }
    if (name == "$project" && value.kind() != utils::ValueNode::STRING) {
      Utils::WriteStandardError("The property '$project' should be String type.");
      return false;
    }
    // A property set never holds an object; one that slipped in through
    // SetValue or MergeFrom of a plain node is refused here.
    if (!IsNoObject(name, value)) return false;
  }
  return true;
}

bool CheckNoObject(const utils::ObjectNode& properties) {
  for (const auto& [name, value] : properties)
    if (!IsNoObject(name, value)) return false;
  return true;
}

}  // namespace usage_analytics
