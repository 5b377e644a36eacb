/*
 * Tests QzContextProperties: which AB values pass and which raise with which message, how a
 * property registered for several event kinds is looked up, how a duplicate name or out-of-range
 * kind is refused, and how context properties join an event's own. Every refusal is checked
 * through its exception's unit, operation and message.
 */
#include "analytics/context_properties.h"

#include <gtest/gtest.h>

#include "analytics/qz_exception.h"
#include "analytics/record_properties.h"

namespace {

using namespace kelvra::usage;

// Runs make and answers the message of the QzException it raises, after checking the exception's
// unit and copying its operation when asked. Answers a marker text when nothing is raised, so a
// missing exception fails the comparison instead of passing.
std::string Raised(const std::function<void()>& make, std::string* operation = nullptr) {
  try {
    make();
  } catch (const QzException& error) {
    EXPECT_EQ(error.unit(), "QzContextProperties");
    if (operation) *operation = error.operation();
    return error.what();
  }
  return "(nothing raised)";
}

TEST(QzContextProperties, ABValues) {
  // One to three characters: the first is A to Z, and the rest are A to Z or 0 to 9.
  for (const char* valid : {"A", "B7", "Xyz", "IN", "ZZ9"}) EXPECT_TRUE(QzContextProperties::isValidABValue(valid)) << valid;
  EXPECT_FALSE(QzContextProperties::isValidABValue(""));

  // The length is checked first, so "ABCD" fails on length even though each character would pass.
  // The other values fail at the first character position that breaks the rule.
  const std::pair<const char*, const char*> refused[] = {
      {"ABCD", "value's length is great than 3."},
      {"aB", "First char is not in A to Z"},
      {"1B", "First char is not in A to Z"},
      {"A-", "second char is not in A to Z and 0 to 9"},
      {"AB_", "third char is not in A to Z and 0 to 9"},
      {"\xC3\x89", "First char is not in A to Z"},  // É: no upper-case letter in the "C" locale
  };
  for (const auto& [value, message] : refused) {
    std::string operation;
    // These values raise rather than answering false; only the empty value answers false without
    // raising.
    EXPECT_EQ(Raised([&] { QzContextProperties::isValidABValue(value); }, &operation), message) << value;
    EXPECT_EQ(operation, "isValidABValue");
  }
}

TEST(QzContextProperties, RegistrationAndLookup) {
  QzContextProperties context;
  // Registers one named value for two event kinds at once.
  context.setProperty(kAbPropertyName, "IN", {QzEvent::Click, QzEvent::Task});
  const auto& click = context.getEventProperties(QzEvent::Click);
  ASSERT_EQ(click.size(), 1u);
  EXPECT_EQ(click[0].name, "qzc_ab");
  EXPECT_EQ(*click[0].value, "IN");
  // One value, shared by every kind it is registered for.
  EXPECT_EQ(click[0].value, context.getEventProperties(QzEvent::Task)[0].value);
  EXPECT_TRUE(context.getEventProperties(QzEvent::View).empty());

  std::string operation;
  // A name that already exists is refused for any kind. The earlier registration is left
  // untouched.
  EXPECT_EQ(Raised([&] { context.setProperty("qzc_ab", "OUT", {QzEvent::View}); }, &operation),
            "Property[qzc_ab] already exist!");
  EXPECT_EQ(operation, "setProperty");
  EXPECT_TRUE(context.getEventProperties(QzEvent::View).empty());
  EXPECT_EQ(*context.getEventProperties(QzEvent::Click)[0].value, "IN");

  // Kinds before an out-of-range one keep their entries.
  EXPECT_EQ(Raised([&] { context.setProperty("qz_name", "from context", {QzEvent::Click, static_cast<QzEvent>(20), QzEvent::View}); },
                   &operation),
            "QzEvent[20] overflow!");
  // Click already got "qz_name" before kind 20 raised, so it now holds two entries. View came
  // after the bad kind and got nothing.
  EXPECT_EQ(operation, "setProperty");
  EXPECT_EQ(context.getEventProperties(QzEvent::Click).size(), 2u);
  EXPECT_TRUE(context.getEventProperties(QzEvent::View).empty());
  // Lookups check the range too and raise under their own operation name.
  EXPECT_EQ(Raised([&] { context.getEventProperties(static_cast<QzEvent>(15)); }, &operation), "QzEvent[15] overflow!");
  EXPECT_EQ(operation, "getEventProperties");

  // Added after the event's own properties, so the context's "qz_name" wins.
  QzEventClick event;
  event.name = "defaultInstallBtn";
  // The event's own properties come first, including its own "qz_name".
  PropertiesNode properties = ClickProperties(event);
  // Answers true because Click has context properties to add.
  EXPECT_TRUE(AddContextProperties(QzEvent::Click, properties, context));
  EXPECT_EQ(properties.Find("qzc_ab")->text(), "IN");
  EXPECT_EQ(properties.Find("qz_name")->text(), "from context");

  PropertiesNode view;
  // View has none registered: false, and the node stays empty.
  EXPECT_FALSE(AddContextProperties(QzEvent::View, view, context));
  EXPECT_TRUE(view.Empty());
}

}  // namespace
