/*
 * Checks what must hold of filters and expressions once the core has read, written, completed or
 * rewritten them, and ends the process through Expect at the first broken rule. Filters are
 * compared by their written bytes, and expressions by their formulas: node by node where nothing
 * may change, by meaning where a rewriting may change the shape. CheckFilter feeds the models that
 * one completion newly names into the next. A refusal by the core is accepted, but a refused
 * completion or rewriting must leave its object as it was.
 */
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

// Compares two written forms, not the bytes the filter was first read from, since those may hold
// more than the writer puts out.
void ExpectSteady(const PLMCfgFltFilter& filter)
{
    const std::string written = Written(filter);
    std::unique_ptr<PLMCfgInObject> object;
    Expect(PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(written), platform::Out(object)) == S_OK,
           "a written filter reads");
    const auto* again = platform::Cast<PLMCfgFltFilter>(object.get());
    Expect(again != nullptr, "a written filter reads as a filter");
    Expect(Written(*again) == written, "a written filter writes again to the same bytes");
}

/// The models that the configuration-change domain names and that are not among those walked already.
Level NewModels(const PLMCfgFltFilter& filter, platform::HashSet<PLMCfgInGuid>& walked)
{
    Level models;
    if (const PLMCfgFltDomainFilter* domain = filter.getFilterForDomain(CfgDomain_ConfigChange)) {
        for (const auto& entry : domain->getModelCriteria()) {
            // Insert both records the id and tells whether it was new, so a model named again at a
            // later level is not returned twice, and models that lead back to each other cannot
            // keep the walk going.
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
    // Operands are compared as node ids, so an equivalent formula with its nodes in another order
    // counts as different. Criteria are read only when both nodes are leaves.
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
    // The order matters: simplify works on the developed form that the first pass leaves in the
    // expression, and a refused develop ends the check before simplify runs.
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
        // An empty optional is not equal to false, so an undecided answer skips this check.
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
    // Depth runs from 0 to 4, so there are at most five completions. If the filter names A, and
    // completing A adds B, the levels are {A} and then {B}, and the loop ends when nothing new is
    // named. Models still waiting after the last pass are left uncompleted, and the result is
    // still true.
    for (int depth = 0; depth <= kMostLevels && level.GetLength() > 0; ++depth) {
        for (const PLMCfgInGuid& model : level) {
            // Entries of earlier levels are not removed here, so the map grows with the walk while
            // `level` holds just the newly named models.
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
