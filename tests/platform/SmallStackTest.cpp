#include "platform/CoreFixture.h"

#include "core/FilterConfig.h"
#include "harness/SmallStack.h"

#include <functional>

namespace core_test {
namespace {

using platform::Formula;
using platform::Out;
using namespace std::string_literals;

/// The deepest nesting that the readers take and the writer writes.
constexpr int kDeepest = static_cast<int>(Formula::kMaxDepth);
/// The longest chain of references that the core replaces by their expressions.
constexpr int kLongestChain = 2048;

/// Numbers as the compiled forms write them.
std::string Number(std::uint64_t number)
{
    std::string bytes;
    for (; number >= 0x80; number >>= 7) {
        bytes += static_cast<char>(number | 0x80);
    }
    return bytes + static_cast<char>(number);
}

/// The formula of the compiled forms for true under so many nots.
std::string NotsBytes(int depth)
{
    std::string bytes = Number(static_cast<std::uint64_t>(depth) + 1) + "\1\0"s;
    for (int node = 1; node <= depth; ++node) {
        bytes += "\2\1" + Number(static_cast<std::uint64_t>(node) - 1);
    }
    return bytes;
}

class SmallStack : public Core {
protected:
    /// The expression under so many nots.
    static Expression Nested(Expression expression, int depth)
    {
        for (int level = 0; level < depth; ++level) {
            expression = !std::move(expression);
        }
        return expression;
    }

    HRESULT ReadXmlFilter(int depth) const
    {
        std::string xml = "<Filter><Selection>";
        for (int level = 0; level < depth; ++level) {
            xml += "<Not>";
        }
        xml += "<Option id='" + red.Target().physicalId.ToString() + "'><Feature id='" +
               colour.Target().physicalId.ToString() + "'/></Option>";
        for (int level = 0; level < depth; ++level) {
            xml += "</Not>";
        }
        ZAVOmxSR<ZAVIPLMFilterConfig> filter;
        return ZAVCfgXMLFilterParser::Read(xml + "</Selection></Filter>", Out(filter));
    }

    static HRESULT ReadCompiledForm(const std::string& bytes)
    {
        std::unique_ptr<PLMCfgInObject> object;
        return PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(bytes), Out(object));
    }

    /// Reads the form and, once it is read, takes the inherited effectivities out of its expression and writes it.
    HRESULT ReadLinkedForm(const LinkedForm& form)
    {
        std::unique_ptr<PLMCfgDomainExpressions> domains;
        const HRESULT status = PLMCfgBinaryExprParser::Read(*Link(form), Out(domains));
        if (SUCCEEDED(status)) {
            PLMCfgEeExpression& expression = *domains->Get(CfgDomain_ConfigChange);
            EXPECT_EQ(expression.deleteInheritedCriteria(), S_OK);
            EXPECT_EQ(Write(expression), S_OK);
        }
        return status;
    }

    static HRESULT Write(const PLMCfgEeExpression& expression)
    {
        ZAVUnicodeString xml;
        PLMCfgXMLV2ExpressionData data;
        return ZAVCfgXMLExprParser::Write(expression, PLMCfgXMLV2ModelerContextImpl(), xml, data, true);
    }

    /// The status of the replacement of a chain of references, which on success leaves the nots of the chain over
    /// the option.
    static HRESULT Replaced(const PLMCfgEeExpression& chain, HRESULT status, int length)
    {
        const Formula& replaced = chain.getGlobalCriteria();
        if (SUCCEEDED(status)) {
            EXPECT_EQ(replaced.DepthOf(replaced.Root()), static_cast<std::uint32_t>(length - 1));
            EXPECT_THAT(replaced.Criteria(),
                        testing::Each(testing::Property(&platform::Criterion::IsReference, false)));
        }
        return status;
    }

    /// An expression that names the last of a chain of so many inherited effectivities, each of which is the
    /// negation of the one before it, and the first that of the option.
    std::unique_ptr<PLMCfgEeExpression> InheritedChain(int length)
    {
        ZAVPLMID last = AddEffectivity("First", Red);
        for (int link = 1; link < length; ++link) {
            last = AddEffectivity("Next", !Inherited(last));
        }
        return Read(Inherited(last));
    }

    /// The same with changes, each of which applies where the one before it does not.
    std::unique_ptr<PLMCfgEeExpression> ChangeChain(int length)
    {
        ZAVPLMID last = AddChange("First", Status::Officialized, Red);
        for (int link = 1; link < length; ++link) {
            last = AddChange("Next", Status::Officialized, !Change(last, Status::Officialized));
        }
        return Read(Change(last, Status::Officialized));
    }
};

TEST_F(SmallStack, ServesTheDeepestInputOfEachKindAndRefusesDeeper)
{
    const auto linked = [](const std::string& formula) {
        return LinkedForm{.bytes = ZAVBinary("BvE\1\1\2"s + formula)};
    };
    const struct {
        const char* input;
        std::function<HRESULT(int)> use;
        int deepest;
        HRESULT refused;
    } cases[] = {
        {"an XML filter", [&](int depth) { return ReadXmlFilter(depth); }, kDeepest, E_INVALIDARG},
        {"a compiled effectivity form",
         [&](int depth) {
             return depth <= kDeepest ? ReadCompiledForm(std::string(CompileEffectivity(Nested(Red, depth)).Bytes()))
                                      : ReadCompiledForm("BvX\1"s + NotsBytes(depth));
         },
         kDeepest, E_UNABLE_TO_READ_COMPILED_FORM},
        {"a linked form",
         [&](int depth) {
             const Expression deep = Nested(Red || Inherited(AddEffectivity("Frame.1")), depth - 1);
             return depth <= kDeepest ? ReadLinkedForm(CompileLinked({{CfgDomain_ConfigChange, deep}}))
                                      : ReadLinkedForm(linked(NotsBytes(depth)));
         },
         kDeepest, E_UNABLE_TO_READ_COMPILED_FORM},
        {"the XML written",
         [&](int depth) {
             const std::unique_ptr<PLMCfgEeExpression> deep = Read(
                 depth <= kDeepest ? Nested(Red, depth) : !Inherited(AddEffectivity("Deep", Nested(Red, depth - 1))));
             EXPECT_EQ(deep->substituteReferencedEffsByCriteria(), S_OK);
             return Write(*deep);
         },
         kDeepest, E_FAIL},
        {"a chain of inherited effectivities",
         [&](int length) {
             const std::unique_ptr<PLMCfgEeExpression> chain = InheritedChain(length);
             return Replaced(*chain, chain->substituteReferencedEffsByCriteria(), length);
         },
         kLongestChain, E_FAIL},
        {"a chain of changes",
         [&](int length) {
             const std::unique_ptr<PLMCfgEeExpression> chain = ChangeChain(length);
             return Replaced(*chain, chain->transformToView(View::Current, {}), length);
         },
         kLongestChain, E_FAIL},
    };
    for (const auto& row : cases) {
        RunOnSmallStack([&] {
            EXPECT_EQ(row.use(row.deepest), S_OK) << row.input;
            EXPECT_EQ(row.use(row.deepest + 1), row.refused) << row.input;
        });
    }
}

} // namespace
} // namespace core_test
