// The words of the XML of expressions and of filters, its date format, and the text that it can hold.
#pragma once

#include <array>
#include <string>
#include <string_view>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform::xml {

// The words that the XML of expressions and of filters share, each table in the order of its enumeration.
inline constexpr std::array kOperators = {"False", "True", "Not", "And", "Or"};
inline constexpr std::array kCriteria = {"Option",    "Option", "ProductState", "Unit",     "ManufacturingPlan",
                                         "Milestone", "Date",   "Change",       "Inherited"};
inline constexpr std::array kSelections = {"Single", "Multiple"};
inline constexpr const char* kDateFormat = "%Y-%m-%dT%H:%M:%SZ";

/// The text with U+FFFD for each byte that XML cannot hold even when escaped: most control characters, and whatever is
/// no UTF-8.
std::string Legible(std::string_view text);

} // namespace platform::xml

#pragma GCC visibility pop
