#pragma once

#include "core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class PLMCfgEeExpression;
class PLMCfgEeExpressionContext;

/// The place of a value in a series that may branch. "1", "2", "3" follow each other on the trunk; "2.1" and "2.2"
/// follow "2" on a branch, and neither precedes "3". A place in a plain series is a single number.
class PLMCfgInTreeEvalIndex {
public:
    static constexpr std::size_t kMaxLevels = 256;

    /// No place.
    PLMCfgInTreeEvalIndex() = default;
    explicit PLMCfgInTreeEvalIndex(std::vector<std::int64_t> levels) : m_levels(std::move(levels)) {}

    /// E_INVALIDARG unless the text is unsigned decimal numbers with dots between them.
    static HRESULT BuildFromString(std::string_view text, PLMCfgInTreeEvalIndex& index);

    const std::vector<std::int64_t>& Levels() const { return m_levels; }
    bool IsEmpty() const { return m_levels.empty(); }

    friend bool operator==(const PLMCfgInTreeEvalIndex&, const PLMCfgInTreeEvalIndex&) = default;

private:
    std::vector<std::int64_t> m_levels;
};

/// Something that an expression can name. A PLMCfgEeExpressionContext owns it.
class PLMCfgEeDicoObject : public PLMCfgInObject {
public:
    PLMCFG_DECLARE_TYPE;

    PLMCfgEeDicoObject(PLMCfgInString name, const PLMCfgInGuid& key) : m_name(std::move(name)), m_key(key) {}

    const PLMCfgInString& getName() const { return m_name; }
    void setName(PLMCfgInString name) { m_name = std::move(name); }
    const PLMCfgInGuid& getGuid() const { return m_key; }
    /// Null until the object is added to one.
    const PLMCfgEeExpressionContext* getContext() const { return m_context; }

private:
    friend class PLMCfgEeExpressionContext;

    PLMCfgInString m_name;
    PLMCfgInGuid m_key;
    const PLMCfgEeExpressionContext* m_context = nullptr;
};

/// The evolution series of a model.
struct PLMCfgEeSerialVar {
    enum SerialExternalType {
        ProductState = 12,
        Unit = 13,
        ManufacturingPlan = 14,
        TreeProductState = 18,
        TreeManufacturingPlan = 19,
    };
};

class PLMCfgEeModelDico final : public PLMCfgEeDicoObject {
public:
    PLMCFG_DECLARE_TYPE;
    using PLMCfgEeDicoObject::PLMCfgEeDicoObject;

    /// Lets expressions name the model's units, the one series whose values are no objects. E_INVALIDARG for any other
    /// kind: those series come with their values.
    HRESULT enableEvolutionSeries(PLMCfgEeSerialVar::SerialExternalType kind);
    bool hasUnits() const { return m_hasUnits; }

private:
    bool m_hasUnits = false;
};

class PLMCfgEeConfigFeature : public PLMCfgEeDicoObject {
public:
    PLMCFG_DECLARE_TYPE;

protected:
    PLMCfgEeConfigFeature(PLMCfgInString name, const PLMCfgInGuid& key) : PLMCfgEeDicoObject(std::move(name), key) {}
};

/// A feature whose options exclude each other.
class PLMCfgEeSelectionVar final : public PLMCfgEeConfigFeature {
public:
    PLMCFG_DECLARE_TYPE;

    PLMCfgEeSelectionVar(PLMCfgInString name, const PLMCfgInGuid& key) : PLMCfgEeConfigFeature(std::move(name), key) {}
};

/// A feature whose options can be chosen together.
class PLMCfgEeCategory final : public PLMCfgEeConfigFeature {
public:
    PLMCFG_DECLARE_TYPE;

    PLMCfgEeCategory(PLMCfgInString name, const PLMCfgInGuid& key) : PLMCfgEeConfigFeature(std::move(name), key) {}
};

class PLMCfgEeOption final : public PLMCfgEeDicoObject {
public:
    PLMCFG_DECLARE_TYPE;
    using PLMCfgEeDicoObject::PLMCfgEeDicoObject;
};

/// A value that has its place in a series or on a track.
class PLMCfgEeOrderedValue : public PLMCfgEeDicoObject {
public:
    PLMCFG_DECLARE_TYPE;

    PLMCfgEeOrderedValue(PLMCfgInString name, const PLMCfgInGuid& key, PLMCfgInTreeEvalIndex index,
                         PLMCfgInString revision = {})
        : PLMCfgEeDicoObject(std::move(name), key), m_index(std::move(index)), m_revision(std::move(revision))
    {}

    const PLMCfgInTreeEvalIndex& getIndex() const { return m_index; }
    const PLMCfgInString& getRevision() const { return m_revision; }

private:
    PLMCfgInTreeEvalIndex m_index;
    PLMCfgInString m_revision;
};

/// A product state or a manufacturing plan in a plain series.
class PLMCfgEeSerialVarValue final : public PLMCfgEeOrderedValue {
public:
    PLMCFG_DECLARE_TYPE;
    using PLMCfgEeOrderedValue::PLMCfgEeOrderedValue;
};

/// The same in a series that branches.
class PLMCfgEeTreeSeriesElement final : public PLMCfgEeOrderedValue {
public:
    PLMCFG_DECLARE_TYPE;
    using PLMCfgEeOrderedValue::PLMCfgEeOrderedValue;
};

class PLMCfgEeMilestone final : public PLMCfgEeOrderedValue {
public:
    PLMCFG_DECLARE_TYPE;
    using PLMCfgEeOrderedValue::PLMCfgEeOrderedValue;
};

/// A track of milestones.
class PLMCfgEeMilestonesVar final : public PLMCfgEeDicoObject {
public:
    PLMCFG_DECLARE_TYPE;

    PLMCfgEeMilestonesVar(PLMCfgInString name, const PLMCfgInGuid& key, PLMCfgInString discipline)
        : PLMCfgEeDicoObject(std::move(name), key), m_discipline(std::move(discipline))
    {}

    const PLMCfgInString& getDiscipline() const { return m_discipline; }

private:
    PLMCfgInString m_discipline;
};

/// The variable that date ranges are about.
class PLMCfgEeDateVar final : public PLMCfgEeDicoObject {
public:
    PLMCFG_DECLARE_TYPE;

    PLMCfgEeDateVar() : PLMCfgEeDicoObject("Date", {}) {}
};

/// Stands in an expression for another expression, which it holds only once it has been given it.
class PLMCfgEeEffectivity : public PLMCfgEeDicoObject {
public:
    PLMCFG_DECLARE_TYPE;

    ~PLMCfgEeEffectivity() override;

    /// Deletes the expression held so far. Null leaves the object without one.
    void setExpr(std::unique_ptr<PLMCfgEeExpression> expression);
    const PLMCfgEeExpression* getExpr() const { return m_expression.get(); }

protected:
    PLMCfgEeEffectivity(PLMCfgInString name, const PLMCfgInGuid& key);

private:
    std::unique_ptr<PLMCfgEeExpression> m_expression;
};

/// An effectivity that others can inherit.
class PLMCfgEeBasicEff final : public PLMCfgEeEffectivity {
public:
    PLMCFG_DECLARE_TYPE;

    PLMCfgEeBasicEff(PLMCfgInString name, const PLMCfgInGuid& key) : PLMCfgEeEffectivity(std::move(name), key) {}
};

/// A change reference: the applicability of a change, or a change action.
class PLMCfgEePredefEff final : public PLMCfgEeEffectivity {
public:
    PLMCFG_DECLARE_TYPE;

    enum class PublicationStatus : std::uint8_t { Unpublished = 0, Officialized = 1, Rejected = 2 };
    enum class OperationHandlerType : std::uint8_t { Workspace = 0, Change = 1 };

    PLMCfgEePredefEff(PLMCfgInString name, const PLMCfgInGuid& key, PublicationStatus status,
                      OperationHandlerType handler)
        : PLMCfgEeEffectivity(std::move(name), key), m_status(status), m_handler(handler)
    {}

    PublicationStatus getPublicationStatus() const { return m_status; }
    OperationHandlerType getHandlerType() const { return m_handler; }

private:
    PublicationStatus m_status;
    OperationHandlerType m_handler;
};
