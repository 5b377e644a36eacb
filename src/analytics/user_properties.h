// Profile updates of the user: one setter per value kind looks the property
// up in a fixed catalogue and sends the profile record its kind calls for,
// or raises QzException (unit "NativeUserTracker") when the combination
// makes no sense or the name is not in the catalogue.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kelvra::usage {

enum class UserPropertyKind : int32_t { SetOnce = 1, Increment = 2, Set = 3, Append = 4 };

std::optional<UserPropertyKind> CatalogueKind(const std::string& name);

void ProfileUserPropertyString(const std::string& name, const std::string& value);
void ProfileUserPropertyNumber(const std::string& name, int32_t value);
void ProfileUserPropertyNumber(const std::string& name, double value);
// Milliseconds since 1970, sent as a date-time of seconds and milliseconds.
void ProfileUserPropertyDateTime(const std::string& name, int64_t milliseconds);

// The same for a given kind (no catalogue entry has Append, so only these
// reach it).
void ProfileUserPropertyString(UserPropertyKind kind, const std::string& name, const std::string& value);
void ProfileUserPropertyNumber(UserPropertyKind kind, const std::string& name, int32_t value);
void ProfileUserPropertyNumber(UserPropertyKind kind, const std::string& name, double value);
void ProfileUserPropertyDateTime(UserPropertyKind kind, const std::string& name, int64_t milliseconds);

}  // namespace kelvra::usage
