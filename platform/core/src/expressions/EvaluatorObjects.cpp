// The dictionary objects that expressions name: the descriptors of their types, the reading of a tree index from its
// text, the units of a model, and the expression that an effectivity holds.
#include "core/EvaluatorObjects.h"

#include "core/Expression.h"
#include "core/src/expressions/Series.h"
#include "system/src/Checkpoint.h"

#include <charconv>

// Registers each dictionary type with its base, and holds the few operations of those types that
// need code here. Text becomes a tree index through ParseTreeIndex, which BuildFromString wraps
// with a status; a model can have its units switched on; an effectivity owns its expression.
PLMCFG_DEFINE_TYPE(PLMCfgEeDicoObject, PLMCfgInObject)
PLMCFG_DEFINE_TYPE(PLMCfgEeModelDico, PLMCfgEeDicoObject)
PLMCFG_DEFINE_TYPE(PLMCfgEeConfigFeature, PLMCfgEeDicoObject)
PLMCFG_DEFINE_TYPE(PLMCfgEeSelectionVar, PLMCfgEeConfigFeature)
PLMCFG_DEFINE_TYPE(PLMCfgEeCategory, PLMCfgEeConfigFeature)
PLMCFG_DEFINE_TYPE(PLMCfgEeOption, PLMCfgEeDicoObject)
PLMCFG_DEFINE_TYPE(PLMCfgEeOrderedValue, PLMCfgEeDicoObject)
PLMCFG_DEFINE_TYPE(PLMCfgEeSerialVarValue, PLMCfgEeOrderedValue)
PLMCFG_DEFINE_TYPE(PLMCfgEeTreeSeriesElement, PLMCfgEeOrderedValue)
PLMCFG_DEFINE_TYPE(PLMCfgEeMilestone, PLMCfgEeOrderedValue)
PLMCFG_DEFINE_TYPE(PLMCfgEeMilestonesVar, PLMCfgEeDicoObject)
PLMCFG_DEFINE_TYPE(PLMCfgEeDateVar, PLMCfgEeDicoObject)
PLMCFG_DEFINE_TYPE(PLMCfgEeEffectivity, PLMCfgEeDicoObject)
PLMCFG_DEFINE_TYPE(PLMCfgEeBasicEff, PLMCfgEeEffectivity)
PLMCFG_DEFINE_TYPE(PLMCfgEePredefEff, PLMCfgEeEffectivity)

PLMCfgInTreeEvalIndex platform::ParseTreeIndex(std::string_view text)
{
    // Reads numbers separated by dots, all or nothing: "3.12" gives {3, 12}, while "", "3.", "3.x"
    // and "-3" give the empty index. Reading into 32 unsigned bits also refuses signs and numbers
    // too large for them.
    std::vector<std::int64_t> levels;
    const char* const end = text.data() + text.size();
    for (const char* next = text.data(); levels.size() < PLMCfgInTreeEvalIndex::kMaxLevels;) {
        std::uint32_t level = 0;
        const auto [rest, error] = std::from_chars(next, end, level);
        if (error != std::errc() || (rest != end && *rest != '.')) {
            break;
        }
        levels.push_back(level);
        // Success is found only here, at the end of the text. A text with more than kMaxLevels
        // levels leaves the loop by its condition and is refused, not cut short.
        if (rest == end) {
            return PLMCfgInTreeEvalIndex(std::move(levels));
        }
        next = rest + 1;
    }
    return {};
}

HRESULT PLMCfgInTreeEvalIndex::BuildFromString(std::string_view text, PLMCfgInTreeEvalIndex& index)
{
    if (const auto fault = platform::Checkpoint("BuildFromString")) {
        return *fault;
    }
    // On a text that cannot be read the caller's index is replaced by the empty one; its former
    // value is lost. A fault from the checkpoint leaves it untouched.
    index = platform::ParseTreeIndex(text);
    return index.IsEmpty() ? E_INVALIDARG : S_OK;
}

HRESULT PLMCfgEeModelDico::enableEvolutionSeries(PLMCfgEeSerialVar::SerialExternalType kind)
{
    if (const auto fault = platform::Checkpoint("enableEvolutionSeries")) {
        return *fault;
    }
    // Units are the only series that a model has to enable by this call; other kinds are refused
    // and change nothing.
    if (kind != PLMCfgEeSerialVar::Unit) {
        return E_INVALIDARG;
    }
    m_hasUnits = true;
    return S_OK;
}

PLMCfgEeEffectivity::PLMCfgEeEffectivity(PLMCfgInString name, const PLMCfgInGuid& key)
    : PLMCfgEeDicoObject(std::move(name), key)
{}

// Defined here, where PLMCfgEeExpression is complete, as the unique_ptr needs the whole type to
// delete it.
PLMCfgEeEffectivity::~PLMCfgEeEffectivity() = default;

void PLMCfgEeEffectivity::setExpr(std::unique_ptr<PLMCfgEeExpression> expression)
{
    // The effectivity becomes the owner and the expression it held before is destroyed; null
    // leaves it without one.
    m_expression = std::move(expression);
}
