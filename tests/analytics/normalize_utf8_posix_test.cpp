// Natively the ANSI code page is UTF-8: a text that is not UTF-8 is read
// with U+FFFD for each undecodable byte, so it never normalises to nothing.
// Required fields are checked as they will be sent (normalised), and such a
// text goes out, marked, rather than as an empty required property.
#include <gtest/gtest.h>

#include <functional>

#include "analytics/normalize_utf8.h"
#include "analytics/record_properties.h"

namespace {

using namespace kelvra::usage;

const std::string kNotUtf8 = "caf\xE9";
const std::string kSent = "caf\xEF\xBF\xBD";

TEST(NormalizeUtf8Posix, RequiredFieldsGoOutNormalised) {
  EXPECT_EQ(NormalizeUtf8(kNotUtf8), kSent);
  EXPECT_EQ(NormalizeUtf8("\xFF"), "\xEF\xBF\xBD");
  const std::pair<std::function<PropertiesNode()>, const char*> cases[] = {
      {[] { QzEventClick e; e.name = kNotUtf8; return ClickProperties(e); }, "qz_name"},
      {[] { QzEventView e; e.name = kNotUtf8; return ViewProperties(e); }, "qz_name"},
      {[] { QzEventCashier e; e.qz_cashier_name = kNotUtf8; return CashierProperties(e); }, "qz_cashier_name"},
      {[] { QzEventTask e; e.name = kNotUtf8; return TaskProperties(e); }, "qz_task_name"},
      {[] { QzEventFile e; e.aname = kNotUtf8; return FileProperties(e); }, "qz_aname"},
      {[] { AppOpenNotification n; n.planID = "p"; n.planType = "t"; n.msgTitle = kNotUtf8;
            return AppOpenNotificationProperties(&n); }, "$sf_msg_title"},
  };
  for (const auto& [make, name] : cases) {
    SCOPED_TRACE(name);
    const PropertiesNode properties = make();
    ASSERT_NE(properties.Find(name), nullptr);
    EXPECT_EQ(properties.Find(name)->text(), kSent);
  }
}

}  // namespace
