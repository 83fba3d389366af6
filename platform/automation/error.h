#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace automation {

// An automation error: a number and a description, as a late-bound caller sees it.
class AutomationError : public std::runtime_error {
public:
    AutomationError(int32_t number, const std::string& description)
        : std::runtime_error(description), number_(number) {}

    int32_t number() const { return number_; }
    std::string description() const { return what(); }

private:
    int32_t number_;
};

// The usual error numbers and texts of automation.
namespace errors {
inline constexpr int32_t kInvalidCall = 5;  // "Invalid procedure call or argument"
inline constexpr int32_t kOverflow = 6;     // "Overflow"
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kInvalidUseOfNull = 94;
inline constexpr int32_t kInvalidPropertyValue = 380;
inline constexpr int32_t kInvalidArrayIndex = 381;
inline constexpr int32_t kNotSupported = 438;  // unknown member
inline constexpr int32_t kWrongArgCount = 450;

inline AutomationError overflow() { return {kOverflow, "Overflow"}; }
inline AutomationError typeMismatch() { return {kTypeMismatch, "Type mismatch"}; }
inline AutomationError invalidUseOfNull() { return {kInvalidUseOfNull, "Invalid use of Null"}; }
inline AutomationError invalidCall() { return {kInvalidCall, "Invalid procedure call or argument"}; }
inline AutomationError notSupported() {
    return {kNotSupported, "Object doesn't support this property or method"};
}
inline AutomationError wrongArgCount() {
    return {kWrongArgCount, "Wrong number of arguments or invalid property assignment"};
}
}  // namespace errors

}  // namespace automation
