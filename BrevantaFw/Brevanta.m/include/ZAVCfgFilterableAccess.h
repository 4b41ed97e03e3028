#pragma once

#include "BrevantaExport.h"
#include "ZAVCfgExpressionCache.h"
#include "ZAVListValZAVCfgFilterableEffKind.h"
#include "core/Comparison.h"
#include "identity/Identifiers.h"

#include <cstdint>

/// Questions about filterable objects: the instances that carry effectivities. Any thread may ask them.
class BREVANTA_EXPORT ZAVCfgFilterableAccess {
public:
    // Effectivities: fetch those of many instances at once, then read each. A cache serves one thread at a time.

    enum InheritedEffectivitiesMode : std::int32_t {
        InheritedEffs_Keep = 0,                 ///< An inherited effectivity stays a reference.
        InheritedEffs_SubstituteByCriteria = 1, ///< Its expression takes its place.
        InheritedEffs_DeleteCriteria = 2,       ///< It is left out.
    };

    /// The codes travel in a ZAVRawCollint and are applied in its order. Any other code is passed over.
    enum Transformation : int {
        Transformation_Develop = 1, ///< To a disjunctive normal form.
        Transformation_Simplify = 2,
    };

    /// Whether the effectivity has seen the present state of all the applicabilities and effectivities that it names.
    enum FilteringCacheStatus : std::int32_t {
        FilteringCache_Synchronised = 0,
        FilteringCache_OutOfSync = 1,
    };

    /// Gathers the effectivities of the instances, with all that they refer to, in a new cache for the caller to
    /// delete. Descriptions are gathered when asked for, and always if WNZ_FillDescriptionInEffXML or
    /// WNZ_FillDescriptionInEffXML_WithHP was set at the first call.
    ///
    /// An effectivity that cannot be read is traced and left out, so that its instance reads as one without any. An
    /// object that a gathered expression needs, and that is unreadable or unsound, fails the whole fetch with E_FAIL.
    /// A description text that its object lacks is left out; one that cannot be read fails the fetch.
    ///
    /// S_OK, and `out_expressionCache` is overwritten, not freed; else the status of the failing step, and it is left
    /// alone.
    static HRESULT FetchEffectivityData(const ZAVListValZAVPLMID& in_instances,
                                        ZAVCfgExpressionCache*& out_expressionCache, unsigned char in_withDescription);

    /// Writes the instance's expression in one domain as XML (docs/formats.md), after applying the mode, the view
    /// and the transformations, in this order. The effectivity has the name of its instance. Appends what the XML
    /// refers to: the instances whose effectivities it inherits, and its applicabilities and change actions.
    /// What is too deep or too shared for the XML writer is developed and simplified, as far as each goes, and written
    /// again; only that second write's failure fails the call.
    ///
    /// A reference that the mode or the view would replace stays where it has no expression in the domain. A view
    /// replaces the changes that the applicabilities of replaced changes name too, and so on, as GetEffectivityKind and
    /// CompareEffectivity read them in that view.
    ///
    /// - S_OK: every output is set.
    /// - S_FALSE: the cache has no effectivity of the instance, and no output is touched; or that has no expression in
    ///   the domain, and then the name is set, the XML empty and the status synchronised.
    /// - E_INVALIDARG: an unknown view, or descriptions asked of a cache without them.
    /// - E_FAIL: a handle without a cache, an unknown mode, changes or inherited effectivities that name each other in
    ///   a cycle or in a chain of more than 1000, or a view that would replace a change within its own expression.
    /// - Else the status of the failing step. Outputs set before a failure stay.
    static HRESULT GetEffectivityData(const ZAVCfgExpressionCache& in_expressionCache, const ZAVPLMID& in_filterable,
                                      ZAVCfgDiversityDomain in_domain, ZAVCfgEffectivityView in_effectivityView,
                                      InheritedEffectivitiesMode in_inheritedEffectivitiesMode,
                                      const ZAVRawCollint& in_transformations, unsigned char in_exprWithDescription,
                                      ZAVUnicodeString& out_effectivityName,
                                      ZAVUnicodeString& out_filterableEffectivityExpression,
                                      ZAVListValZAVPLMID& out_inheritedEffectivities, ZAVListValZAVPLMID& out_criteria,
                                      FilteringCacheStatus& out_filteringCacheStatus);

    /// Tells which kinds of criteria that expression has, those of inherited effectivities included. The statuses are
    /// those of GetEffectivityData; after any but S_OK, `hasnoEff` alone is set.
    static HRESULT GetEffectivityKind(const ZAVCfgExpressionCache& in_expressionCache, const ZAVPLMID& in_filterable,
                                      const ZAVRawCollint& in_transformations, ZAVCfgFilterableEffKind& out_kind,
                                      ZAVCfgDiversityDomain in_domain, ZAVCfgEffectivityView in_effectivityView);

    /// The same in the Current view, without transformations.
    static HRESULT GetEffectivityKind(const ZAVCfgExpressionCache& in_expressionCache, const ZAVPLMID& in_filterable,
                                      ZAVCfgFilterableEffKind& out_kind, ZAVCfgDiversityDomain in_domain);

    /// E_NOTIMPL, and touches nothing: kinds are read from a cache.
    static HRESULT GetEffectivityKind(const ZAVListValZAVPLMID& in_filterables,
                                      ZAVListValZAVCfgFilterableEffKind& out_kinds);

    // Comparisons

    /// What is asked of a reference effectivity and an instance's. Expressions are compared by what they mean, and an
    /// instance without an effectivity counts as always effective.
    enum EffectivityComparisonTest : std::int32_t {
        ComparisonTest_Equal = 0,     ///< They hold in the same configurations.
        ComparisonTest_Intersect = 1, ///< Both hold in some configuration.
        ComparisonTest_Including = 2, ///< The reference holds wherever the instance's effectivity does.
    };

    /// Compares the handler's expression with the effectivity of each instance, both read in the view. Empties the
    /// results, then gives one for each instance, in their order: 1 where the test holds, else 0.
    ///
    /// S_OK; E_FAIL for an unknown test or a handler without an expression; E_INVALIDARG for an unknown view or an
    /// object that is no instance; else the status of the failing step. After a failure the results are empty.
    static HRESULT CompareEffectivity(EffectivityComparisonTest in_test, ZAVCfgEffectivityExpressionHandler& in_handler,
                                      const ZAVListValZAVPLMID& in_instances, ZAVRawCollint& out_results,
                                      ZAVCfgEffectivityView in_view);

    /// The same with the effectivity of an instance as the reference. That is read in the first view, and those of the
    /// other instances in the second.
    static HRESULT CompareEffectivity(EffectivityComparisonTest in_test, const ZAVPLMID& in_reference,
                                      const ZAVListValZAVPLMID& in_instances, ZAVRawCollint& out_results,
                                      ZAVCfgEffectivityView in_firstView, ZAVCfgEffectivityView in_secondView);

    // Queries

    /// The configuration that the instance uses: the last, if there are several. Without one, `out_configuration` keeps
    /// its value.
    ///
    /// S_OK either way, E_FAIL when the object is no instance, else the status of the failing step.
    static HRESULT GetConfiguration(const ZAVPLMID& in_instance, ZAVPLMID& out_configuration);

    /// The effectivities of the instances, and what they point at. `out_expressions` is emptied and gets one text
    /// for each input, in their order: the stored expression, or the empty text where the effectivity is missing or
    /// unreadable. The other lists are appended to and, once an effectivity was read, hold each object once.
    ///
    /// S_OK; E_INVALIDARG when an input is no instance; E_FAIL when one of the effectivities filters an object whose
    /// identifier is not among the inputs (a complex identifier does not stand for the simple one); else the
    /// status of the failing step. A failure leaves `out_expressions` empty, and what the other lists got stays.
    static HRESULT GetDependencies(const ZAVListValZAVPLMID& in_instances, ZAVListValZAVUnicodeString& out_expressions,
                                   ZAVListValZAVPLMID& out_criteriaModels, ZAVListValZAVPLMID& out_expressionCriteria,
                                   ZAVListValZAVPLMID& out_impactingCriteria);

    /// Appends the models that the criteria of the instances' effectivities belong to, except unreadable ones.
    ///
    /// S_OK, E_INVALIDARG when an input is no instance, else the status of the failing step. Models appended before a
    /// failure stay.
    static HRESULT GetDictionaries(const ZAVListValZAVPLMID& in_instances, ZAVListValZAVPLMID& out_models);

    /// Appends the instances' relations of the type rel_UnifiedEffectivityInfo, except unreadable ones.
    ///
    /// S_OK, E_INVALIDARG when there is no input or one is no instance, else the status of the failing step. Relations
    /// appended before a failure stay.
    static HRESULT GetUnifiedEffectivity(const ZAVListValZAVPLMID& in_instances,
                                         ZAVListValZAVPLMID& out_unifiedEffectivities);
};
