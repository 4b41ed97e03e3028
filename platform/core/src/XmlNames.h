#pragma once

#include <array>

// The words that the XML of expressions and of filters share, each table in the order of its enumeration.

namespace platform::xml {

inline constexpr std::array kOperators = {"False", "True", "Not", "And", "Or"};
inline constexpr std::array kCriteria = {"Option",    "Option", "ProductState", "Unit",     "ManufacturingPlan",
                                         "Milestone", "Date",   "Change",       "Inherited"};
inline constexpr std::array kSelections = {"Single", "Multiple"};
inline constexpr const char* kDateFormat = "%Y-%m-%dT%H:%M:%SZ";

} // namespace platform::xml
