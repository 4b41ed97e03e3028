#pragma once

#include "BrevantaExport.h"
#include "core/Comparison.h"
#include "identity/Identifiers.h"

#include <cstdint>

/// Questions about filterable objects: the instances that carry effectivities. Any thread may ask them.
class BREVANTA_EXPORT ZAVCfgFilterableAccess {
public:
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
    /// S_OK; E_FAIL for an unknown test or a handler without an expression; else the status of the failing step. After
    /// a failure the results are empty.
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
    /// S_OK; E_INVALIDARG when an input is no instance; E_FAIL when one of the effectivities also filters an object
    /// that is not among the inputs; else the status of the failing step. A failure leaves `out_expressions` empty.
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
