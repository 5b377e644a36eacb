/*
 * Holds a tree of named values and writes it as compact JSON. ValueNode is a tagged value (number,
 * integer, text, list of texts, date-time, bool or nested ObjectNode) built through static makers
 * that set kind_ and the one field that kind uses. Copying a ValueNode deep-copies a nested
 * object. ObjectNode keeps entries_ in name order, and each setter replaces any earlier value
 * under that name. ToJson and AppendJson walk the tree and pass every text through
 * AppendJsonString.
 */
#include "analytics/core/object_node.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "analytics/core/utf8_validation.h"
#include "utils/local_time.h"
#include "utils/standard_streams.h"

namespace usage_analytics::utils {
namespace {

// Upper bound in bytes on a text accepted by SetString: 8192 bytes pass and 8193 are refused.
constexpr size_t kMaxStringBytes = 8192;

// As a default-configured output stream writes a double: %g with six
// significant digits, independent of the C locale (the C library's decimal
// point is put back to "."; std::to_chars would do the same but costs
// 170 KB of tables in the installer). A value that is not finite has no
// JSON form and is written as null, so one odd property cannot spoil the
// batch it travels in.
void AppendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.6g", value);
  // A negative length means an encoding failure, and 32 or more means the text was cut; in either
  // case nothing is appended.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof text) return;
  std::string_view number(text, static_cast<size_t>(length));
  // The C library prints the current locale's decimal point, which may be several bytes long, so
  // it is found in the text and replaced. For example, 1.5 under a locale using "," prints "1,5",
  // and "1", "." and "5" are appended.
  const char* point = std::localeconv()->decimal_point;
  const size_t pointLength = point ? std::strlen(point) : 0;
  const size_t at = pointLength ? number.find(std::string_view(point, pointLength)) : std::string_view::npos;
  // Text with no point, such as "42" or "1e+06" (1000000 under %.6g), or a locale that already
  // uses ".", is appended exactly as snprintf wrote it.
  if (at == std::string_view::npos || std::string_view(point, pointLength) == ".") {
    out.append(number);
    return;
  }
  out.append(number.substr(0, at));
  out += '.';
  out.append(number.substr(at + pointLength));
}

}  // namespace

// A nested object is copied into a new ObjectNode, so the copy and the original never share it.
ValueNode::ValueNode(const ValueNode& other)
    : kind_(other.kind_),
      scalar_(other.scalar_),
      text_(other.text_),
      list_(other.list_),
      object_(other.object_ ? std::make_unique<ObjectNode>(*other.object_) : nullptr) {}

ValueNode& ValueNode::operator=(const ValueNode& other) {
  // The deep copy is built before anything is assigned, so *this is untouched if copying throws.
  if (this != &other) *this = ValueNode(other);
  return *this;
}

ValueNode::~ValueNode() = default;

// Each maker starts from a default node and sets kind_ together with the one field that AppendJson
// reads for that kind.
ValueNode ValueNode::Number(double value) {
  ValueNode node;
  node.kind_ = NUMBER;
  node.scalar_.number = value;
  return node;
}

ValueNode ValueNode::Int(int64_t value) {
  ValueNode node;
  node.kind_ = INT;
  node.scalar_.integer = value;
  return node;
}

ValueNode ValueNode::String(std::string value) {
  ValueNode node;
  node.kind_ = STRING;
  node.text_ = std::move(value);
  return node;
}

ValueNode ValueNode::List(std::vector<std::string> value) {
  ValueNode node;
  node.kind_ = LIST;
  node.list_ = std::move(value);
  return node;
}

ValueNode ValueNode::DateTime(int64_t seconds, int32_t milliseconds) {
  ValueNode node;
  node.kind_ = DATETIME;
  node.scalar_.dateTime.seconds = seconds;
  node.scalar_.dateTime.milliseconds = milliseconds;
  return node;
}

ValueNode ValueNode::Bool(bool value) {
  ValueNode node;
  node.kind_ = BOOL;
  node.scalar_.boolean = value;
  return node;
}

// Both Object overloads keep the nested set behind a unique_ptr, copied or moved from the
// argument.
ValueNode ValueNode::Object(const ObjectNode& value) {
  ValueNode node;
  node.kind_ = OBJECT;
  node.object_ = std::make_unique<ObjectNode>(value);
  return node;
}

ValueNode ValueNode::Object(ObjectNode&& value) {
  ValueNode node;
  node.kind_ = OBJECT;
  node.object_ = std::make_unique<ObjectNode>(std::move(value));
  return node;
}

// Chooses the output by kind. Numbers go through AppendNumber, texts and list items are escaped
// and quoted, and booleans become true or false. A nested object writes itself, and NONE writes
// nothing.
void ValueNode::AppendJson(std::string& out) const {
  switch (kind_) {
    case NUMBER:
      AppendNumber(out, scalar_.number);
      break;
    case INT:
      // Integers are written exactly by to_string, without the six-digit rounding that NUMBER
      // values get.
      out += std::to_string(scalar_.integer);
      break;
    case STRING:
      AppendJsonString(out, text_);
      break;
    case LIST:
      out += '[';
      for (size_t i = 0; i < list_.size(); ++i) {
        if (i) out += ',';
        AppendJsonString(out, list_[i]);
      }
      out += ']';
      break;
    case DATETIME: {
      // The seconds are turned into local time and written with the stored milliseconds as a
      // quoted "YYYY-MM-DD hh:mm:ss.mmm" text.
      const Utils::LocalTime t = Utils::ToLocalTime(scalar_.dateTime.seconds);
      char text[64];
      const int length = std::snprintf(text, sizeof text, "\"%04d-%02d-%02d %02d:%02d:%02d.%03d\"",
                                       t.year, t.month, t.day, t.hour, t.minute, t.second,
                                       static_cast<int>(scalar_.dateTime.milliseconds));
      if (length > 0) out.append(text, static_cast<size_t>(length));
      break;
    }
    case BOOL:
      out += scalar_.boolean ? "true" : "false";
      break;
    case OBJECT:
      if (object_) object_->AppendJson(out);
      break;
    case NONE:
      break;
  }
}

// Escapes the quote, the backslash and the five named control characters. Every other byte,
// including the bytes of multi-byte UTF-8, is copied as it is.
void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  out += '"';
}

void ObjectNode::SetNumber(const std::string& name, double value) {
  entries_[name] = ValueNode::Number(value);
}

void ObjectNode::SetNumber(const std::string& name, int32_t value) {
  entries_[name] = ValueNode::Int(value);
}

void ObjectNode::SetString(const std::string& name, const std::string& value) {
  // A refused text leaves any earlier value under this name in place.
  if (value.size() > kMaxStringBytes) {
    Utils::WriteStandardError("String property '" + name + "' is too long, value: " + value + "\n");
    return;
  }
  if (!IsValidUtf8(value)) {
    Utils::WriteStandardError("String property '" + name + "' is not valid UTF-8 string, value: " + value +
                              "\n");
    return;
  }
  entries_[name] = ValueNode::String(value);
}

void ObjectNode::SetString(const std::string& name, const char* value) {
  // A null pointer becomes the empty text, which passes both checks.
  SetString(name, std::string(value ? value : ""));
}

void ObjectNode::SetBool(const std::string& name, bool value) { entries_[name] = ValueNode::Bool(value); }

void ObjectNode::SetDateTime(const std::string& name, int64_t seconds, int32_t milliseconds) {
  entries_[name] = ValueNode::DateTime(seconds, milliseconds);
}

void ObjectNode::SetList(const std::string& name, const std::vector<std::string>& value) {
  entries_[name] = ValueNode::List(value);
}

void ObjectNode::SetObject(const std::string& name, const ObjectNode& value) {
  entries_[name] = ValueNode::Object(value);
}

void ObjectNode::SetValue(const std::string& name, ValueNode value) {
  entries_[name] = std::move(value);
}

// Values from other replace values under names that both sets hold. Merging a set into itself
// changes nothing.
void ObjectNode::MergeFrom(const ObjectNode& other) {
  if (&other == this) return;
  if (entries_.empty()) {
    entries_ = other.entries_;  // a plain copy of the tree, no lookups
    return;
  }
  // Both sides are in name order, so each insertion starts from the place of
  // the one before.
  auto at = entries_.begin();
  // insert_or_assign returns the position of the name it just wrote. The place after it is where
  // the next, larger name belongs, which keeps the hint close.
  for (const auto& [name, value] : other.entries_) at = std::next(entries_.insert_or_assign(at, name, value));
}

std::string ObjectNode::ToJson() const {
  std::string out;
  AppendJson(out);
  return out;
}

// Names are written as they are, in map order, with a comma before every written entry except the
// first.
void ObjectNode::AppendJson(std::string& out) const {
  out += '{';
  bool first = true;
  for (const auto& [name, value] : entries_) {
    // Skipping NONE entries keeps the output valid JSON, because ValueNode::AppendJson writes
    // nothing for them.
    if (value.kind() == ValueNode::NONE) continue;
    if (!first) out += ',';
    first = false;
    out += '"';
    out += name;
    out += "\":";
    value.AppendJson(out);
  }
  out += '}';
}

const ValueNode* ObjectNode::Find(const std::string& name) const {
  const auto found = entries_.find(name);
  // The returned pointer points into entries_ and is null when the name is absent.
  return found == entries_.end() ? nullptr : &found->second;
}

// Returns true only when the name was present and has been removed.
bool ObjectNode::Erase(const std::string& name) { return entries_.erase(name) != 0; }

}  // namespace usage_analytics::utils

namespace usage_analytics {

// The body is empty: the name and the object are ignored, and the set is left unchanged.
void PropertiesNode::SetObject(const std::string&, const utils::ObjectNode&) {}

}  // namespace usage_analytics
