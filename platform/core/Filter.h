#pragma once

#include "core/Expression.h"

/// What a filter selects in one model: any of some terms, each a conjunction of criteria and negated criteria.
class PLMCfgEeDnf : private platform::LiveObject {
public:
    struct Literal {
        platform::Criterion criterion;
        bool isNegated = false;

        friend bool operator==(const Literal&, const Literal&) = default;
    };

    using Term = std::vector<Literal>;

    /// Adds the term unless it is there, and tells whether it did.
    bool Add(const Term& term) { return m_terms.Insert(term); }

    std::size_t Size() const { return m_terms.Size(); }
    const Term& operator[](std::size_t position) const
    {
        return m_terms.begin()[static_cast<std::ptrdiff_t>(position)].key;
    }

private:
    struct TermHash {
        std::size_t operator()(const Term& term) const;
    };

    platform::HashSet<Term, TermHash> m_terms;
};

class PLMCfgEeDnfConvertor {
public:
    /// Null on failure, as when the normal form would be too large or develop leaves it undecided.
    static std::unique_ptr<PLMCfgEeDnf> NodeRef2Dnf(const PLMCfgEeNodeRef& node);
};

/// What a filter selects in one domain.
class PLMCfgFltDomainFilter {
public:
    using ModelCriteria = PLMCfgInMap<PLMCfgInGuid, std::unique_ptr<PLMCfgEeDnf>>;

    /// By the key of the model. The null key has the criteria that belong to no model.
    const ModelCriteria& getModelCriteria() const { return m_criteria; }
    ModelCriteria& getModelCriteria() { return m_criteria; }

private:
    ModelCriteria m_criteria;
};

class PLMCfgFltFilter final : public PLMCfgInObject {
public:
    PLMCFG_DECLARE_TYPE;

    /// What becomes of an effectivity's criteria that the filter says nothing about.
    enum class SelectionMode { Strict = 0, Inclusive = 1 };
    using Domains = PLMCfgInMapVal<PLMCfgDiversityDomain, PLMCfgFltDomainFilter>;

    PLMCfgFltFilter(PLMCfgExpressionView view, SelectionMode mode) : m_view(view), m_mode(mode) {}

    PLMCfgExpressionView getView() const { return m_view; }
    SelectionMode getSelectionMode() const { return m_mode; }

    /// Replaces what the filter selects in the model. The form must not be null.
    void setDnf(PLMCfgDiversityDomain domain, const PLMCfgInGuid& model, std::unique_ptr<PLMCfgEeDnf> dnf)
    {
        m_domains[domain].getModelCriteria().Put(model, std::move(dnf));
    }

    /// Null when the filter does not apply to the domain.
    const PLMCfgFltDomainFilter* getFilterForDomain(PLMCfgDiversityDomain domain) const
    {
        return m_domains.Get(domain);
    }
    PLMCfgFltDomainFilter* getFilterForDomain(PLMCfgDiversityDomain domain) { return m_domains.Get(domain); }
    const Domains& getDomains() const { return m_domains; }

private:
    PLMCfgExpressionView m_view;
    SelectionMode m_mode;
    Domains m_domains;
};

/// Reads and writes the self-contained compiled forms.
class PLMCfgCompiledBinaryParser {
public:
    /// A new object for the caller: a PLMCfgFltFilter for a compiled filter, a PLMCfgEeEffectivityExpression for a
    /// compiled effectivity form. Null and E_UNABLE_TO_READ_COMPILED_FORM for any other bytes.
    static HRESULT Read(const PLMCfgBioBuffer& buffer, PLMCfgInObject*& object);
    /// Appends to the buffer.
    static HRESULT Write(const PLMCfgFltFilter& filter, PLMCfgBioBufferOut& buffer);
};

/// The composition binaries of each model, as text.
using PLMCfgCompositionMatrices = PLMCfgInMapVal<PLMCfgInGuid, PLMCfgInListVal<PLMCfgInString>>;

class PLMCfgPrivateFilteringServices {
public:
    /// Applies the composition rules of one level of models to the configuration-change domain, at a cost that depends
    /// on those models alone. A rule fires when a term of its model's selection names the feature or series of the
    /// rule's criterion and admits that criterion; what it selects is added, as an alternative, to the child's.
    ///
    /// Further down, a model in which nothing is selected is passed over; on the first level it is E_INVALIDARG, as is
    /// a filter without that domain. E_UNABLE_TO_READ_COMPILED_FORM for a damaged binary, and E_FAIL, with an error
    /// line, where the solver leaves undecided within its limit whether a rule fires. A failure leaves the filter as it
    /// was.
    static HRESULT prepareFilterForContext(PLMCfgFltFilter& filter, const PLMCfgInListVal<PLMCfgInGuid>& models,
                                           const PLMCfgCompositionMatrices& matrices, bool isFirstLevel);
};
