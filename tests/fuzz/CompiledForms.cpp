#include "fuzz/Checks.h"
#include "fuzz/Fuzz.h"
#include "fuzz/Meaning.h"

#include "core/Comparison.h"
#include "core/XmlWriter.h"
#include "core/host/Authoring.h"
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
std::optional<bool> Answer(Compare compare, Bytes reference, Bytes other, View view = View::Source)
{
    ZAVListValZAVBoolean results;
    const HRESULT status =
        compare(ZAVBinary(std::string(Text(reference))), {ZAVBinary(std::string(Text(other)))}, view, view, results);
    Expect(status == S_OK || status == E_FAIL, "a comparison of forms that read answers or is left undecided");
    Expect(results.Size() == (status == S_OK ? 1 : 0), "a comparison gives one result for each other form");
    return status == S_OK ? std::optional<bool>(results[1] != 0) : std::nullopt;
}

/// The formula of an effectivity form that reads.
platform::Formula FormulaOf(std::string_view form)
{
    std::unique_ptr<PLMCfgInObject> object;
    Expect(PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(form), platform::Out(object)) == S_OK, "a form reads");
    const auto* expression = platform::Cast<PLMCfgEeEffectivityExpression>(object.get());
    Expect(expression != nullptr, "an effectivity form reads as one");
    return expression->getGlobalCriteria();
}

platform::Formula FormulaOf(Bytes form)
{
    return FormulaOf(Text(form));
}

std::string Written(const platform::Formula& formula)
{
    return std::string(platform::authoring::CompileEffectivity({.formula = formula, .links = {}}).Bytes());
}

/// A form reads to a formula that writes back to the same bytes, save where the form holds what the writer leaves out:
/// nodes that the root does not reach, an And or an Or that is the only operand of a like node, numbers with needless
/// digits. Then the form writes back to fewer bytes, which read to the same formula and write again to themselves.
void CheckWrittenBack(Bytes form)
{
    const platform::Formula formula = FormulaOf(form);
    const std::string written = Written(formula);
    Expect(form.empty() || written.size() <= form.size(), "a form writes back to no more bytes than it was read from");
    const platform::Formula again = FormulaOf(written);
    Expect(IsSame(again, formula), "a form that was written reads to the formula that it was written from");
    Expect(Written(again) == written, "a form that was written writes back to the same bytes");
}

void CheckEffectivity(Bytes form, PLMCfgEeExpression& expression)
{
    CheckWrittenBack(form);
    for (const View view : kViews) {
        for (const Compare compare :
             {&ZAVCfgExpressionComparisonServices::IsEqual, &ZAVCfgExpressionComparisonServices::IsIncluding}) {
            Expect(Answer(compare, form, form, view).value_or(true), "a form equals and includes itself");
        }
    }

    ZAVCfgEffectivityExpressionHandler handler;
    const HRESULT status = handler.SetExpression(ZAVBinary(std::string(Text(form))));
    Expect(status == S_OK || status == E_FAIL, "a form that reads has a normal form, or is refused as too large");
    Expect((handler.getInternal() != nullptr) == (status == S_OK), "a refused form leaves the handler without one");
    if (status == S_OK) {
        const std::vector<std::uint8_t> dnf(handler.getInternal()->GetDNFBinary().Bytes().begin(),
                                            handler.getInternal()->GetDNFBinary().Bytes().end());
        std::unique_ptr<PLMCfgInObject> object;
        Expect(PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(Text(dnf)), platform::Out(object)) == S_OK,
               "a normal form reads");
        Expect(platform::Cast<PLMCfgEeEffectivityExpression>(object.get()) != nullptr,
               "a normal form reads as an effectivity form");
        Expect(Answer(&ZAVCfgExpressionComparisonServices::IsEqual, form, dnf).value_or(true),
               "a normal form means what its form means");
        ExpectSameMeaning(FormulaOf(form), FormulaOf(Text(dnf)), "a normal form means what its form means");
        ZAVCfgEffectivityExpressionHandler again;
        if (again.SetExpression(ZAVBinary(std::string(Text(dnf)))) == S_OK) {
            Expect(again.getInternal()->GetDNFBinary().Bytes() == Text(dnf), "a normal form is its own normal form");
        }
    }

    Xml(expression, PLMCfgXMLV2ModelerContextImpl(), false);
    CheckRewriting(expression, Answer(&ZAVCfgExpressionComparisonServices::IsIntersect, form, form));
}

/// What the three comparisons answer of two forms must agree, with each other and with what the forms mean.
void CheckPair(Bytes a, Bytes b)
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
    const std::array formulas = {FormulaOf(a), FormulaOf(b)};
    const std::array pointers = {&formulas[0], &formulas[1]};
    ExpectAnswersAgree(Meanings(pointers), 0, 1, {.equal = equal, .intersect = meet, .including = includes});
}

} // namespace

bool CompiledForms(Bytes input)
{
    Reader reader(input);
    std::vector<Bytes> forms;
    while (!reader.AtEnd() && forms.size() < kMostForms) {
        forms.push_back(reader.Take(reader.Number()));
    }

    // What neither a filter nor an effectivity form is may be a composition binary.
    std::vector<std::unique_ptr<PLMCfgInObject>> objects;
    std::vector<std::string> binaries;
    for (const Bytes form : forms) {
        std::unique_ptr<PLMCfgInObject> object;
        const HRESULT status = PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(Text(form)), platform::Out(object));
        Expect(status == S_OK || status == E_UNABLE_TO_READ_COMPILED_FORM, "a compiled form is read or refused");
        Expect((status == S_OK) == (object != nullptr), "a form that reads gives an object, and a refused one none");
        Expect(object == nullptr || platform::Cast<PLMCfgFltFilter>(object.get()) != nullptr ||
                   platform::Cast<PLMCfgEeEffectivityExpression>(object.get()) != nullptr,
               "a compiled form reads as a filter or an effectivity form");
        if (object == nullptr) {
            binaries.emplace_back(Text(form));
            if (!form.empty()) {
                ZAVListValZAVBoolean results;
                const ZAVBinary binary(binaries.back());
                Expect(ZAVCfgExpressionComparisonServices::IsEqual(binary, {binary}, View::Source, View::Source,
                                                                   results) == E_UNABLE_TO_READ_COMPILED_FORM,
                       "the comparisons refuse what the reader refuses");
            }
        }
        objects.push_back(std::move(object));
    }

    std::vector<Bytes> effectivities;
    bool isAnyCompleted = false;
    for (std::size_t form = 0; form < forms.size(); ++form) {
        if (auto* filter = platform::Cast<PLMCfgFltFilter>(objects[form].get())) {
            // As with an effectivity form, a filter's terms and selections may be given twice, its numbers with
            // needless digits: then it writes back to fewer bytes.
            Expect(Written(*filter).size() <= forms[form].size(),
                   "a filter writes back to no more bytes than it was read from");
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
