// The analytics layer's exception. It never leaves the tracker's facade, so
// tracking can fail without the installer noticing.
#pragma once
#include <exception>
#include <string>

namespace kelvra::usage {

// The line of a failed check, taken as a defaulted argument the way
// std::source_location::current() is; that one needs a builtin clang 14
// lacks (the fuzz targets' compiler), __builtin_LINE works in every compiler
// here.
struct CheckSite {
  static constexpr CheckSite current(int line = __builtin_LINE()) { return CheckSite{line}; }
  constexpr int line() const { return line_; }
  int line_;
};

class QzException : public std::exception {
 public:
  // `unit` is the raising class ("UsageTrackerImpl", "QzContextProperties",
  // "NativeUserTracker"), `operation` the operation ("toString", "init", …).
  QzException(std::string message, std::string unit, std::string operation, int line)
      : message_(std::move(message)), unit_(std::move(unit)), operation_(std::move(operation)), line_(line) {}
  // The line is the one of `where`: the shared raising helpers take it as a
  // defaulted argument, so it names the check that failed, not the helper.
  QzException(std::string message, std::string unit, std::string operation, const CheckSite& where)
      : QzException(std::move(message), std::move(unit), std::move(operation), where.line()) {}

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }
  const std::string& unit() const { return unit_; }
  const std::string& operation() const { return operation_; }
  int line() const { return line_; }

 private:
  std::string message_;
  std::string unit_;
  std::string operation_;
  int line_;
};

}  // namespace kelvra::usage
