#pragma once

#include "core/Filter.h"
#include "core/XmlWriter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// Checks a compiled filter that the core has read: it writes, and what it writes reads and writes again to the same
/// bytes. Then it completes it down the models that it comes to name, level by level, giving each model all the
/// composition binaries among `binaries`: a completion that fails leaves the filter as it was, and one that succeeds
/// leaves a filter that writes as steadily. Tells whether every completion succeeded.
bool CheckFilter(PLMCfgFltFilter& filter, const std::vector<std::string>& binaries);

/// The compiled form of a filter that was read.
std::string Written(const PLMCfgFltFilter& filter);

/// Whether the two are the same nodes over the same criteria.
bool IsSame(const platform::Formula& left, const platform::Formula& right);

/// The expression's XML, which must be an expression; empty where the writer refuses it, as too deep or too shared, or
/// as one that was not read against a context, which a linked form always is.
std::string Xml(const PLMCfgEeExpression& expression, const PLMCfgXMLV2IModelerContext& context, bool isLinked,
                bool withDescription = false);

/// Fails unless the expression is still the formula.
void ExpectUnchanged(const PLMCfgEeExpression& expression, const platform::Formula& before, std::string_view what);

/// Develops, then simplifies, the expression in place. Each succeeds or leaves the expression as it was, and keeps what
/// it means; a developed expression develops to itself, and one that `satisfiable` says never holds becomes false.
void CheckRewriting(PLMCfgEeExpression& expression, std::optional<bool> satisfiable = std::nullopt);

} // namespace fuzz
