// Each event record's checks and its property set: required fields first
// (the first failed check raises QzException with its message and the track
// operation's name), then the fields present, texts normalised to UTF-8,
// enumerations as their texts, and "$is_first_time" where the event has it.
// Context properties are not part of these sets.
#pragma once
#include <string>

#include "analytics/core/object_node.h"
#include "analytics/qz_events.h"

namespace kelvra::usage {

using usage_analytics::PropertiesNode;

PropertiesNode ClickProperties(const QzEventClick& event);
PropertiesNode ViewProperties(const QzEventView& event);
PropertiesNode CashierProperties(const QzEventCashier& event);
PropertiesNode ShareProperties(const QzEventShare& event);
PropertiesNode TaskProperties(const QzEventTask& event);
PropertiesNode FileProperties(const QzEventFile& event);
PropertiesNode OrderProperties(const QzEventOrder& event);
PropertiesNode PaymentProperties(const QzEventPayment& event);
PropertiesNode UpdateProperties(const QzEventUpdate& event);
PropertiesNode AppOpenNotificationProperties(const AppOpenNotification* notification);
PropertiesNode LoginProperties(const QzUser& user, bool success, const std::string& reason);
PropertiesNode UninstallProperties(const std::string& reason);
PropertiesNode CrashProperties(const std::string& reason);

}  // namespace kelvra::usage
