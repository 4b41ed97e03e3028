#include "fuzz/Checks.h"
#include "fuzz/Fuzz.h"

#include "core/Comparison.h"
#include "core/XmlWriter.h"
#include "system/Out.h"

#include <array>
#include <memory>

namespace fuzz {
namespace {

using View = PLMCfgExpressionView;
using Compare = decltype(&ZAVCfgExpressionComparisonServices::IsEqual);

/// More forms in one input only add time.
constexpr std::size_t kMostForms = 8;
constexpr std::size_t kMostCompared = 4;
constexpr std::array kViews = {View::Source, View::Current, View::Projected};

/// A comparison's answer; nothing where the solver leaves it undecided, which is the only refusal of a form that reads.
std::optional<bool> Answer(Compare compare, const std::string& reference, const std::string& other,
                           View view = View::Source)
{
    ZAVListValZAVBoolean results;
    const HRESULT status = compare(ZAVBinary(reference), {ZAVBinary(other)}, view, view, results);
    Expect(status == S_OK || status == E_FAIL, "a comparison of forms that read answers or is left undecided");
    Expect(results.Size() == (status == S_OK ? 1 : 0), "a comparison gives one result for each other form");
    return status == S_OK ? std::optional<bool>(results[1] != 0) : std::nullopt;
}

void CheckEffectivity(const std::string& form, PLMCfgEeExpression& expression)
{
    for (const View view : kViews) {
        for (const Compare compare :
             {&ZAVCfgExpressionComparisonServices::IsEqual, &ZAVCfgExpressionComparisonServices::IsIncluding}) {
            Expect(Answer(compare, form, form, view).value_or(true), "a form equals and includes itself");
        }
    }

    ZAVCfgEffectivityExpressionHandler handler;
    const HRESULT status = handler.SetExpression(ZAVBinary(form));
    Expect(status == S_OK || status == E_FAIL, "a form that reads has a normal form, or is refused as too large");
    Expect((handler.getInternal() != nullptr) == (status == S_OK), "a refused form leaves the handler without one");
    if (status == S_OK) {
        const std::string dnf(handler.getInternal()->GetDNFBinary().Bytes());
        std::unique_ptr<PLMCfgInObject> object;
        Expect(PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(dnf), platform::Out(object)) == S_OK,
               "a normal form reads");
        Expect(platform::Cast<PLMCfgEeEffectivityExpression>(object.get()) != nullptr,
               "a normal form reads as an effectivity form");
        Expect(Answer(&ZAVCfgExpressionComparisonServices::IsEqual, form, dnf).value_or(true),
               "a normal form means what its form means");
        ZAVCfgEffectivityExpressionHandler again;
        if (again.SetExpression(ZAVBinary(dnf)) == S_OK) {
            Expect(again.getInternal()->GetDNFBinary().Bytes() == dnf, "a normal form is its own normal form");
        }
    }

    Xml(expression, PLMCfgXMLV2ModelerContextImpl(), false);
    CheckRewriting(expression, Answer(&ZAVCfgExpressionComparisonServices::IsIntersect, form, form));
}

/// What the three comparisons answer of two forms must agree.
void CheckPair(const std::string& a, const std::string& b)
{
    const auto equal = Answer(&ZAVCfgExpressionComparisonServices::IsEqual, a, b);
    const auto equalBack = Answer(&ZAVCfgExpressionComparisonServices::IsEqual, b, a);
    const auto includes = Answer(&ZAVCfgExpressionComparisonServices::IsIncluding, a, b);
    const auto included = Answer(&ZAVCfgExpressionComparisonServices::IsIncluding, b, a);
    const auto meet = Answer(&ZAVCfgExpressionComparisonServices::IsIntersect, a, b);
    const auto meetBack = Answer(&ZAVCfgExpressionComparisonServices::IsIntersect, b, a);
    const auto bHolds = Answer(&ZAVCfgExpressionComparisonServices::IsIntersect, b, b);
    if (equal && equalBack) {
        Expect(*equal == *equalBack, "equality is symmetric");
    }
    if (meet && meetBack) {
        Expect(*meet == *meetBack, "intersection is symmetric");
    }
    if (equal && includes && included) {
        Expect(*equal == (*includes && *included), "two forms are equal where each includes the other");
    }
    if (includes && bHolds && meet) {
        Expect(!(*includes && *bHolds) || *meet, "a form meets what it includes, unless that never holds");
    }
}

} // namespace

bool CompiledForms(Bytes input)
{
    Reader reader(input);
    std::vector<std::string> forms;
    while (!reader.AtEnd() && forms.size() < kMostForms) {
        forms.push_back(reader.Take(reader.Number()));
    }

    // What neither a filter nor an effectivity form is may be a composition binary.
    std::vector<std::unique_ptr<PLMCfgInObject>> objects;
    std::vector<std::string> binaries;
    for (const std::string& form : forms) {
        std::unique_ptr<PLMCfgInObject> object;
        const HRESULT status = PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(form), platform::Out(object));
        Expect(status == S_OK || status == E_UNABLE_TO_READ_COMPILED_FORM, "a compiled form is read or refused");
        Expect((status == S_OK) == (object != nullptr), "a form that reads gives an object, and a refused one none");
        Expect(object == nullptr || platform::Cast<PLMCfgFltFilter>(object.get()) != nullptr ||
                   platform::Cast<PLMCfgEeEffectivityExpression>(object.get()) != nullptr,
               "a compiled form reads as a filter or an effectivity form");
        if (object == nullptr) {
            binaries.push_back(form);
            if (!form.empty()) {
                ZAVListValZAVBoolean results;
                Expect(ZAVCfgExpressionComparisonServices::IsEqual(ZAVBinary(form), {ZAVBinary(form)}, View::Source,
                                                                   View::Source,
                                                                   results) == E_UNABLE_TO_READ_COMPILED_FORM,
                       "the comparisons refuse what the reader refuses");
            }
        }
        objects.push_back(std::move(object));
    }

    std::vector<std::string> effectivities;
    bool isAnyCompleted = false;
    for (std::size_t form = 0; form < forms.size(); ++form) {
        if (auto* filter = platform::Cast<PLMCfgFltFilter>(objects[form].get())) {
            isAnyCompleted = CheckFilter(*filter, binaries) || isAnyCompleted;
        } else if (auto* expression = platform::Cast<PLMCfgEeEffectivityExpression>(objects[form].get())) {
            CheckEffectivity(forms[form], *expression);
            effectivities.push_back(forms[form]);
        }
    }

    for (std::size_t first = 0; first < effectivities.size() && first < kMostCompared; ++first) {
        for (std::size_t second = first + 1; second < effectivities.size() && second < kMostCompared; ++second) {
            CheckPair(effectivities[first], effectivities[second]);
        }
    }
    return binaries.empty() || isAnyCompleted;
}

} // namespace fuzz
