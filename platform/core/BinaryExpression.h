#pragma once

#include "core/Expression.h"

/// The compiled expressions of one effectivity, applicability or change action, with the objects that they name by
/// position. The lists only point: the objects' context must outlive the data.
class PLMCfgBinaryExprData final : public PLMCfgInObject {
public:
    PLMCFG_DECLARE_TYPE;

    using List = PLMCfgInList<PLMCfgInObject*>;

    /// Each appends an object, which is not null. It is the parser that checks its class.
    void addCriteriaEeModel(PLMCfgInObject* model) { m_models.PutBack(model); }
    void addExprCriteria(PLMCfgInObject* criterion) { m_criteria.PutBack(criterion); }
    void addExprImpactingCriteria(PLMCfgInObject* change) { m_impactingCriteria.PutBack(change); }
    void addInheritedEffectivity(PLMCfgInObject* effectivity) { m_inherited.PutBack(effectivity); }
    void addInheritedEffectivityModel(PLMCfgInObject* model) { m_inheritedModels.PutBack(model); }
    /// Makes room in each list for that many more objects, in the order of the operations above.
    void reserveLists(int models, int criteria, int impactingCriteria, int inherited, int inheritedModels)
    {
        m_models.Reserve(models);
        m_criteria.Reserve(criteria);
        m_impactingCriteria.Reserve(impactingCriteria);
        m_inherited.Reserve(inherited);
        m_inheritedModels.Reserve(inheritedModels);
    }
    /// Without it, an expression that names a date cannot be read.
    void addVolatileCriteria(const PLMCfgEeDateVar* date) { m_date = date; }

    const List& getListCriteriaEeModel() const { return m_models; }
    const List& getListExprCriteria() const { return m_criteria; }
    const List& getListExprImpactingCriteria() const { return m_impactingCriteria; }
    const List& getListInheritedEffectivity() const { return m_inherited; }
    const PLMCfgEeDateVar* getVolatileCriteria() const { return m_date; }

    /// The length of the buffer and the names in each list.
    PLMCfgInString toString() const override;

    /// Null or empty when there is no expression.
    std::unique_ptr<PLMCfgBioBuffer> m_pCompiledBuffer;

private:
    List m_models;
    List m_criteria;
    List m_impactingCriteria;
    List m_inherited;
    List m_inheritedModels;
    const PLMCfgEeDateVar* m_date = nullptr;
};

/// The expression of each domain that has one. Those of an applicability or a change action are
/// PLMCfgEeChangeExpression, those of an effectivity PLMCfgEeEffectivityExpression.
class PLMCfgDomainExpressions : public PLMCfgInMap<ZAVCfgDiversityDomain, std::unique_ptr<PLMCfgEeExpression>>,
                                private platform::LiveObject {};

/// Both forms hand the caller a new map, which is empty for data without bytes. They give null and
/// E_UNABLE_TO_READ_COMPILED_FORM for damaged bytes, for a position at which the data has no object of the right
/// class, and for an object that its context did not put under the feature, model or track that the bytes name (nor,
/// for a product state or a manufacturing plan, in the series of that kind).
class PLMCfgBinaryExprParser {
public:
    enum PLMCfgEffectivityDecouplingStatus {
        NoConfigChange = 0,
        /// The evolution or the variant domain is stored; the configuration-change domain is their conjunction.
        Decoupled = 1,
        /// The configuration-change domain is a conjunction of parts that name either only options, which make the
        /// variant domain, or neither options nor inherited effectivities, which make the evolution domain.
        Decouplable = 2,
        Undecouplable = 3,
    };

    /// The domains as they are stored.
    static HRESULT Read(const PLMCfgBinaryExprData& data, PLMCfgDomainExpressions*& expressions);
    /// Adds the domains that follow from the stored ones.
    static HRESULT Read(const PLMCfgBinaryExprData& data, PLMCfgDomainExpressions*& expressions,
                        PLMCfgEffectivityDecouplingStatus& decoupling);
};
