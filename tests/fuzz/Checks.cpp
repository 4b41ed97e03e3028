#include "fuzz/Checks.h"

#include "core/Conversions.h"
#include "fuzz/Fuzz.h"
#include "fuzz/Meaning.h"
#include "system/Out.h"

#include <algorithm>
#include <memory>
#include <pugixml.hpp>

namespace fuzz {
namespace {

using Level = PLMCfgInListVal<PLMCfgInGuid>;

/// Levels of models below the first that a completion walks at most.
constexpr int kMostLevels = 4;

void ExpectSameFilter(const PLMCfgFltFilter& read, const PLMCfgFltFilter& again);

void ExpectSteady(const PLMCfgFltFilter& filter)
{
    const std::string written = Written(filter);
    std::unique_ptr<PLMCfgInObject> object;
    Expect(PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(written), platform::Out(object)) == S_OK,
           "a written filter reads");
    const auto* again = platform::Cast<PLMCfgFltFilter>(object.get());
    Expect(again != nullptr, "a written filter reads as a filter");
    Expect(Written(*again) == written, "a written filter writes again to the same bytes");
    ExpectSameFilter(filter, *again);
}

/// Fails unless the two filters have the same view and mode, the same selections, and each selection means the same
/// in both.
void ExpectSameFilter(const PLMCfgFltFilter& read, const PLMCfgFltFilter& again)
{
    Expect(read.getView() == again.getView() && read.getSelectionMode() == again.getSelectionMode(),
           "a written filter reads back with its view and mode");
    std::size_t selections = 0;
    std::size_t selectionsAgain = 0;
    for (const auto& domain : again.getDomains()) {
        selectionsAgain += static_cast<std::size_t>(domain.value.getModelCriteria().GetLength());
    }
    for (const auto& domain : read.getDomains()) {
        const PLMCfgFltDomainFilter* other = again.getFilterForDomain(domain.key);
        for (const auto& model : domain.value.getModelCriteria()) {
            ++selections;
            const auto* otherModel = other != nullptr ? other->getModelCriteria().Get(model.key) : nullptr;
            Expect(otherModel != nullptr, "a written filter reads back with each of its selections");
            ExpectSameMeaning(FormulaOfDnf(*model.value), FormulaOfDnf(*otherModel),
                              "a written filter reads back to selections that mean the same");
        }
    }
    Expect(selections == selectionsAgain, "a written filter reads back with no selection of its own");
}

/// The models that the configuration-change domain names and that are not among those walked already.
Level NewModels(const PLMCfgFltFilter& filter, platform::HashSet<PLMCfgInGuid>& walked)
{
    Level models;
    if (const PLMCfgFltDomainFilter* domain = filter.getFilterForDomain(CfgDomain_ConfigChange)) {
        for (const auto& entry : domain->getModelCriteria()) {
            if (entry.key != PLMCfgInGuid() && walked.Insert(entry.key)) {
                models.PutBack(entry.key);
            }
        }
    }
    return models;
}

PLMCfgEVCClassification Classify(const PLMCfgEeExpression& expression)
{
    PLMCfgEeVisitor_GetCriteriaTypes visitor;
    Expect(expression.runConstVisitor(visitor) == S_OK, "an expression is classified");
    return visitor.getResultClassification();
}

} // namespace

platform::Formula::Id AddDnf(const PLMCfgEeDnf& dnf, platform::Formula& formula)
{
    std::vector<platform::Formula::Id> terms;
    for (std::size_t term = 0; term < dnf.Size(); ++term) {
        std::vector<platform::Formula::Id> literals;
        for (const PLMCfgEeDnf::Literal& literal : dnf[term]) {
            const platform::Formula::Id leaf = formula.AddLeaf(literal.criterion);
            literals.push_back(literal.isNegated ? formula.AddNot(leaf) : leaf);
        }
        terms.push_back(literals.empty() ? formula.AddConstant(true)
                                         : formula.Add(platform::Formula::Op::And, literals));
    }
    return terms.empty() ? formula.AddConstant(false) : formula.Add(platform::Formula::Op::Or, terms);
}

platform::Formula FormulaOfDnf(const PLMCfgEeDnf& dnf)
{
    platform::Formula formula;
    formula.SetRoot(AddDnf(dnf, formula));
    return formula;
}

std::string Written(const PLMCfgFltFilter& filter)
{
    PLMCfgBioBufferOut buffer;
    Expect(PLMCfgCompiledBinaryParser::Write(filter, buffer) == S_OK, "a filter that was read writes");
    return std::string(buffer.Bytes());
}

bool IsSame(const platform::Formula& left, const platform::Formula& right)
{
    if (left.Size() != right.Size()) {
        return false;
    }
    for (platform::Formula::Id node = 0; node < left.Size(); ++node) {
        const auto op = left.OpOf(node);
        if (op != right.OpOf(node) || !std::ranges::equal(left.OperandsOf(node), right.OperandsOf(node)) ||
            (op == platform::Formula::Op::Leaf && !(left.CriterionOf(node) == right.CriterionOf(node)))) {
            return false;
        }
    }
    return true;
}

std::string Xml(const PLMCfgEeExpression& expression, const PLMCfgXMLV2IModelerContext& context, bool isLinked,
                bool withDescription)
{
    ZAVUnicodeString xml;
    PLMCfgXMLV2ExpressionData data;
    const HRESULT status = ZAVCfgXMLExprParser::Write(expression, context, xml, data, withDescription);
    Expect(status == S_OK || status == E_FAIL || (status == E_INVALIDARG && !isLinked),
           "the XML of an expression is written or refused");
    if (status != S_OK) {
        return {};
    }
    pugi::xml_document document;
    Expect(document.load_string(xml.ConvertToChar()) && document.first_child().name() == std::string_view("Expression"),
           "the XML of an expression is an expression");
    return xml.ConvertToChar();
}

void ExpectUnchanged(const PLMCfgEeExpression& expression, const platform::Formula& before, std::string_view what)
{
    Expect(IsSame(expression.getGlobalCriteria(), before), what);
}

void CheckRewriting(PLMCfgEeExpression& expression, std::optional<bool> satisfiable)
{
    for (const auto rewrite : {&PLMCfgEeExpression::develop, &PLMCfgEeExpression::simplify}) {
        const platform::Formula before = expression.getGlobalCriteria();
        const HRESULT status = (expression.*rewrite)();
        Expect(status == S_OK || status == E_FAIL, "develop and simplify succeed or refuse");
        if (FAILED(status)) {
            ExpectUnchanged(expression, before, "a refused rewriting changes nothing");
            return;
        }
        ExpectSameMeaning(before, expression.getGlobalCriteria(),
                          rewrite == &PLMCfgEeExpression::develop ? "develop keeps what an expression means"
                                                                  : "simplify keeps what an expression means");
        if (satisfiable == false) {
            Expect(Classify(expression).isFalse(), "what never holds is rewritten to false");
        }
        if (rewrite == &PLMCfgEeExpression::develop) {
            const platform::Formula developed = expression.getGlobalCriteria();
            Expect(expression.develop() == S_OK, "a normal form develops");
            ExpectUnchanged(expression, developed, "a normal form develops to itself");
        }
    }
}

bool CheckFilter(PLMCfgFltFilter& filter, const std::vector<std::string>& binaries)
{
    ExpectSteady(filter);

    PLMCfgInListVal<PLMCfgInString> texts;
    for (const std::string& binary : binaries) {
        texts.PutBack(ZAVCfgTypesConversionServices::ConvertString(
            ZAVCfgTypesConversionServices::ConvertBinaryToString(ZAVBinary(binary))));
    }
    PLMCfgCompositionMatrices matrices;
    platform::HashSet<PLMCfgInGuid> walked;
    Level level = NewModels(filter, walked);
    for (int depth = 0; depth <= kMostLevels && level.GetLength() > 0; ++depth) {
        for (const PLMCfgInGuid& model : level) {
            matrices.Put(model, texts);
        }
        const std::string before = Written(filter);
        const HRESULT status =
            PLMCfgPrivateFilteringServices::prepareFilterForContext(filter, level, matrices, depth == 0);
        Expect(status == S_OK || status == E_INVALIDARG || status == E_UNABLE_TO_READ_COMPILED_FORM || status == E_FAIL,
               "a completion succeeds or refuses");
        if (FAILED(status)) {
            Expect(Written(filter) == before, "a failed completion leaves the filter as it was");
            return false;
        }
        ExpectSteady(filter);
        level = NewModels(filter, walked);
    }
    return true;
}

} // namespace fuzz
