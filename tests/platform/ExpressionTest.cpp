/*
 * Builds expressions with operators, reads them into evaluation objects, runs an operation on them
 * and compares the XML of the result with the XML of an expected expression. Read gives a fresh
 * object, on which operations such as transformToView, develop and simplify work in place, so a
 * table of cases reads its source again for each row. The comparison is one of text, which makes
 * the order of operands count. Where an operation has to fail, several tests also check that the
 * expression still writes the same XML as before. Options, models, changes and effectivities come
 * from the fixture, and tests add further ones to its context.
 */
#include "platform/CoreFixture.h"

#include <pugixml.hpp>

namespace core_test {
namespace {

using platform::Out;
using Parser = PLMCfgBinaryExprParser;
using Expressions = Core;

TEST_F(Expressions, EveryKindOfCriterionComesBackAsXml)
{
    // An open end leaves its element out: the milestone has a From but no To, and the date a To
    // but no From.
    EXPECT_EQ(
        Xml(EveryKind()),
        R"(<Expression><And><Option name="Red"><Feature name="Colour" selection="Single"/></Option>)"
        R"(<Option name="Bell"><Feature name="Extras" selection="Multiple"/></Option>)"
        R"(<ProductState><Model name="Bike"/><Value name="S1" revision="A"/></ProductState>)"
        R"(<ManufacturingPlan><Model name="Bike"/><From name="P1" revision="B"/></ManufacturingPlan>)"
        R"(<Unit><Model name="Bike"/><From number="1"/><To number="50"/></Unit>)"
        R"(<Milestone><Model name="Bike"/><Track name="Launch" discipline="Design"/><From name="M1"/></Milestone>)"
        R"(<Date><To date="1970-01-02T00:00:00Z"/></Date>)"
        R"(<Or><Not><Change name="ECA-1" status="Officialized" handler="Change"/></Not>)"
        R"(<Inherited name="Frame.1"/></Or></And></Expression>)");
}

TEST_F(Expressions, NamesAndDescriptionsSurviveAnXmlParser)
{
    // Holds markup characters, both kinds of quotes, characters beyond ASCII, and a tab and a
    // newline. A parser turns a bare tab or newline in an attribute into a space, so the two
    // survive only when written as character references.
    static constexpr const char* kAwkward = "<a> & \"b\" 'c' é漢\t\n ]]>";
    struct Describer : PLMCfgXMLV2IModelerContext {
        HRESULT GetDisplayName(const PLMCfgInObject&, PLMCfgInString& text) const override
        {
            text = kAwkward;
            return S_OK;
        }
    };
    Get(red).setName(kAwkward);
    const ZAVPLMID change = AddChange("ECA-1", Status::Rejected);
    // The same change stands here twice, once negated, while the list of referenced changes must
    // name it once.
    const auto expression = Read(Red && Change(change) && !Change(change));

    for (const bool withDescription : {false, true}) {
        ZAVUnicodeString xml;
        PLMCfgXMLV2ExpressionData data;
        ASSERT_EQ(ZAVCfgXMLExprParser::Write(*expression, Describer(), xml, data, withDescription), S_OK);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml.ConvertToChar()));
        const pugi::xml_node option = document.select_node("//Option").node();
        EXPECT_STREQ(option.attribute("name").value(), kAwkward);
        // For a missing attribute pugixml gives an empty value, so the empty string stands for
        // "not written" when no description is asked for.
        EXPECT_STREQ(option.attribute("displayName").value(), withDescription ? kAwkward : "");
        EXPECT_TRUE(option.attribute("sequenceOrder").empty());
        EXPECT_EQ(std::ranges::distance(data.changeReferences), 1);
    }
}

TEST_F(Expressions, WhatXmlCannotHoldIsReplacedInAName)
{
    // The first name needs its length, 4, because a plain literal would end at the NUL. A broken
    // sequence costs one replacement for each byte that cannot be used, and the reader picks up
    // again at the next byte: in the second name the l after the byte E9 is kept, and the lone C3
    // at the end is replaced too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string("a\0b\x1B", 4), "a\uFFFDb\uFFFD"},
        {"V\xE9lo \U0001F6B2\xC3", "V\uFFFDlo \U0001F6B2\uFFFD"},
        {"\xC0\xBC", "\uFFFD\uFFFD"},           // an overlong <
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\xEF\xBF\xBF", "\uFFFD\uFFFD\uFFFD"}, // U+FFFF
    };
    for (const auto& [name, written] : cases) {
        Get(red).setName(name);
        EXPECT_THAT(Xml(Red), testing::HasSubstr("<Option name=\"" + written + "\">"));
    }
}

TEST_F(Expressions, AnOptionUnderTwoFeaturesIsReadUnderTheOneMeant)
{
    // The same key now stands under two features, so the key alone no longer tells which one an
    // expression means; the feature has to be carried along with it.
    EXPECT_EQ(context.AddConfigFeatureOption("Red", KeyOf(red), Get(extras)), S_OK);
    EXPECT_THAT(Xml(Option(extras, red)), testing::HasSubstr(R"(name="Extras" selection="Multiple")"));
    EXPECT_THAT(Xml(Red), testing::HasSubstr(R"(name="Colour" selection="Single")"));
    // This key already belongs to a model, and an option cannot take it over.
    EXPECT_EQ(context.AddConfigFeatureOption("Bike", KeyOf(bike), Get(extras)), E_INVALIDARG);
}

TEST_F(Expressions, ViewsReplaceChangesByTheirStatus)
{
    const Expression planned = Change(AddChange("planned", Status::Unpublished, Red));
    const Expression done = Change(AddChange("done", Status::Officialized, Units(bike, 1, 2) || Units(trike, 3, 4)));
    const Expression refused = Change(AddChange("refused", Status::Rejected, Blue));
    const Expression blank = Change(AddChange("blank", Status::Officialized));
    const Expression own = Units(trike, 5, 6);
    const Expression source = planned && done && refused && blank && own;

    PLMCfgEeExpression::ModelSet anyModel;
    PLMCfgEeExpression::ModelSet onlyBike;
    onlyBike.Put(&Get(bike));
    // An empty model set lets every model through. In the Current view the unpublished and the
    // rejected change become False and the officialized one gives way to its effectivity;
    // Projected also opens the unpublished one, to Red. A change without an effectivity stays as
    // it is. The model set cuts only what comes out of a change: with the bike alone, the trike's
    // units 3 to 4 turn into False, while the source's own units 5 to 6 remain.
    const std::vector<std::tuple<View, const PLMCfgEeExpression::ModelSet*, Expression>> cases = {
        {View::Source, &onlyBike, source},
        {View::Current, &anyModel, False() && (Units(bike, 1, 2) || Units(trike, 3, 4)) && False() && blank && own},
        {View::Projected, &onlyBike, Red && (Units(bike, 1, 2) || False()) && False() && blank && own},
    };
    for (const auto& [view, models, expected] : cases) {
        const auto expression = Read(source);
        EXPECT_EQ(expression->transformToView(view, *models), S_OK);
        EXPECT_EQ(Xml(*expression), Xml(expected));
    }
    EXPECT_EQ(Read(Red)->transformToView(ZAVCfgConstantsConversion::ApplyingView(CfgEffectivityView_Unset), anyModel),
              E_INVALIDARG);
}

TEST_F(Expressions, InheritedEffectivitiesAreSubstitutedOrDeleted)
{
    const ZAVPLMID base = AddEffectivity("base", Blue);
    const Expression middle = Inherited(AddEffectivity("middle", Bell && Inherited(base)));
    // Takes the operation as a member pointer, so that substitution and deletion run through the
    // same steps on a freshly read expression.
    const auto after = [&](const Expression& source, HRESULT (PLMCfgEeExpression::*operation)()) {
        const auto expression = Read(source);
        EXPECT_EQ((*expression.*operation)(), S_OK);
        return Xml(*expression);
    };
    const auto substitute = &PLMCfgEeExpression::substituteReferencedEffsByCriteria;
    EXPECT_EQ(after(Red || middle, substitute), Xml(Red || (Bell && Blue)));
    // With its definition emptied, base has nothing to put in its place, so the reference to it
    // stays while the one to middle is still replaced.
    Define(base, {});
    EXPECT_EQ(after(Red || middle, substitute), Xml(Red || (Bell && Inherited(base))));
    // The negation goes together with its operand. Were the operand deleted alone or taken as a
    // constant, Red could be joined by a True or False that nobody wrote.
    EXPECT_EQ(after(Red || !middle, &PLMCfgEeExpression::deleteInheritedCriteria), Xml(Red));
    // When nothing at all is left, the result is True, which restricts nothing.
    EXPECT_EQ(after(!middle, &PLMCfgEeExpression::deleteInheritedCriteria), Xml(True()));
}

TEST_F(Expressions, CyclesAndEndlessChainsFailAndChangeNothing)
{
    const ZAVPLMID loop = AddEffectivity("loop");
    // Closes a circle of two: loop refers to back, and back refers to loop.
    Define(loop, Red && Inherited(AddEffectivity("back", Inherited(loop))));
    ZAVPLMID chain = AddEffectivity("first", Red);
    // This chain does end, at Red, but only after 5000 references nested in each other, and it is
    // refused with the same error as a circle.
    for (int link = 0; link < 5000; ++link) {
        chain = AddEffectivity("next", !Inherited(chain));
    }
    for (const ZAVPLMID& start : {loop, chain}) {
        const auto expression = Read(Blue || Inherited(start));
        EXPECT_EQ(expression->substituteReferencedEffsByCriteria(), E_FAIL);
        EXPECT_EQ(Xml(*expression), Xml(Blue || Inherited(start)));
    }

    const ZAVPLMID change = AddChange("own cause", Status::Officialized);
    // The change is officialized, so the Current view replaces it by its effectivity, which
    // contains the change again.
    Define(change, Red || Change(change));
    EXPECT_EQ(Read(Change(change))->transformToView(View::Current, {}), E_FAIL);
}

TEST_F(Expressions, StackedDiamondsAreHandledOnce)
{
    ZAVPLMID top = AddEffectivity("bottom", Units(bike, 1, 9));
    // Every level refers twice to the one below, so the bottom is reached along 2^200 paths though
    // only some 600 effectivities exist. Substitution and the visitor can finish only by handling
    // a shared part once instead of once per path.
    for (int level = 0; level < 200; ++level) {
        top = AddEffectivity("top", Inherited(AddEffectivity("left", Red && Inherited(top))) ||
                                        Inherited(AddEffectivity("right", Bell && Inherited(top))));
    }
    const auto expression = Read(Inherited(top));
    ASSERT_EQ(expression->substituteReferencedEffsByCriteria(), S_OK);
    PLMCfgEeVisitor_GetCriteriaTypes visitor;
    EXPECT_EQ(expression->runConstVisitor(visitor), S_OK);
    EXPECT_EQ(visitor.getResultClassification().toString().View(), "Evolution Variant");

    ZAVUnicodeString xml;
    PLMCfgXMLV2ExpressionData data;
    // Written out as a tree, the text would repeat the units once per path, so writing is refused
    // until the expression has been developed.
    EXPECT_EQ(ZAVCfgXMLExprParser::Write(*expression, PLMCfgXMLV2ModelerContextImpl(), xml, data, false), E_FAIL);
    EXPECT_EQ(expression->develop(), S_OK);
    EXPECT_EQ(expression->simplify(), S_OK);
    // Two levels show why two terms remain: Red with Red and Bell with Bell fold into one option
    // each, and the terms that hold both Red and Bell are absorbed by either of those.
    EXPECT_EQ(Xml(*expression), Xml((Red && Units(bike, 1, 9)) || (Units(bike, 1, 9) && Bell)));
}

TEST_F(Expressions, SimplifyFoldsWhatAddsNothing)
{
    // Red and Blue belong to a feature with single selection: together they are False, and next to
    // Red the condition !Blue says nothing new. Units 1 to 4 never meet 5 and up, while 1 to 9
    // with 2 to 3 leaves the narrower range. In the last two rows units 2 to 3 are covered by 1 to
    // 2 and 3 to 4 only while both stand with Red; once 3 to 4 goes with Blue, unit 3 with Red
    // would be lost, so the term stays.
    const std::vector<std::pair<Expression, Expression>> cases = {
        {Red && True() && Bell && Red, Red && Bell},
        {(Red && Bell) || Red, Red},
        {(Red && Blue) || !!Bell, Bell},
        {Red && !Blue && Bell, Red && Bell},
        {Bell || !Bell, True()},
        {Units(bike, 1, 4) && Units(bike, 5, {}), False()},
        {Units(bike, 1, 9) && Units(bike, 2, 3), Units(bike, 2, 3)},
        {((Red && Bell) || False()) && ((Red && Units(bike, 1, 2)) || False()), Red && Bell && Units(bike, 1, 2)},
        // Terms that only others together absorb: through a line that the term does not name, through the options of
        // one feature, which exclude each other, and through its own range.
        {(Red && Units(bike, 1, 3)) || (Red && Bell) || (Units(bike, 1, 3) && !Bell),
         (Red && Bell) || (Units(bike, 1, 3) && !Bell)},
        {(Bell && !Red) || (Bell && !Blue) || Bell, (Bell && !Red) || (Bell && !Blue)},
        {(Red && Units(bike, 1, 2)) || (Red && Units(bike, 3, 4)) || (Red && Units(bike, 2, 3)),
         (Red && Units(bike, 1, 2)) || (Red && Units(bike, 3, 4))},
        {(Red && Units(bike, 1, 2)) || (Blue && Units(bike, 3, 4)) || (Red && Units(bike, 2, 3)),
         (Red && Units(bike, 1, 2)) || (Blue && Units(bike, 3, 4)) || (Red && Units(bike, 2, 3))},
    };
    for (const auto& [source, expected] : cases) {
        const auto expression = Read(source);
        EXPECT_EQ(expression->simplify(), S_OK);
        EXPECT_EQ(Xml(*expression), Xml(expected));
    }
}

TEST_F(Expressions, DevelopRefusesAnExplosionButNotALadder)
{
    // Each choice of one option from each pair is a term of its own; the units of one line need only two.
    Expression product = True();
    Expression ladder = True();
    for (int factor = 0; factor < 40; ++factor) {
        std::array<Expression, 2> pair = {False(), False()};
        for (Expression& option : pair) {
            const ZAVPLMID id = NewId();
            context.AddConfigFeatureOption("Extra", KeyOf(id), Get(extras));
            // Each option is new and its feature allows several at once, so no two exclude each
            // other and none of the 2^40 terms of the product can fold.
            option = MultipleOption(extras, id);
        }
        product = std::move(product) && (pair[0] || pair[1]);
        // Any mixed choice takes one range from the last factor, bike from 39 or trike from 39,
        // and lies within that range alone. These two therefore absorb the others as the ladder
        // grows.
        ladder = std::move(ladder) && (Units(bike, factor, {}) || Units(trike, factor, {}));
    }
    const auto exploding = Read(product);
    EXPECT_EQ(exploding->develop(), E_FAIL);
    EXPECT_EQ(Xml(*exploding), Xml(product));
    const auto climbing = Read(ladder);
    EXPECT_EQ(climbing->develop(), S_OK);
    EXPECT_EQ(climbing->simplify(), S_OK);
    EXPECT_EQ(Xml(*climbing), Xml(Units(bike, 39, {}) || Units(trike, 39, {})));
}

TEST_F(Expressions, DevelopAndSimplifyTakeAWideExpression)
{
    constexpr int kWidth = 10'000;
    Expression sum = False();
    for (int unit = 0; unit < kWidth; ++unit) {
        // Takes the even units only, 0, 2, 4 and so on. The gaps keep neighbouring ranges from
        // joining, so the negation must still hold all 10,000 criteria at the end.
        sum = std::move(sum) || Units(bike, 2 * unit, 2 * unit);
    }
    const auto wide = Read(!sum);
    EXPECT_EQ(wide->develop(), S_OK);
    EXPECT_EQ(wide->simplify(), S_OK);
    EXPECT_EQ(wide->getGlobalCriteria().Criteria().size(), kWidth);
}

TEST_F(Expressions, ClassificationNamesKindsAndConstants)
{
    // A constant is named when the whole comes down to it, as in Red && False, where the kind of
    // the other operand is listed as well. A False that an Or swallows is not mentioned.
    const std::vector<std::pair<Expression, std::string>> cases = {
        {!False(), "True"},
        {Red && False(), "False Variant"},
        {Milestones(bike, track, milestone, {}) || False(), "Milestone"},
        {EveryKind(), "Evolution Milestone Date Variant Change"},
    };
    for (const auto& [source, expected] : cases) {
        EXPECT_EQ(PLMCfgEVCClassification(Read(source)->getGlobalCriteria()).toString().View(), expected);
    }
    const PLMCfgEVCClassification tree(Read(Value(bike, Series::TreeManufacturingPlan, plan))->getGlobalCriteria());
    // A plan given as a branch of a tree counts as a manufacturing plan too.
    EXPECT_TRUE(tree.isEvolutionType(Series::ManufacturingPlan));
    EXPECT_FALSE(tree.isEvolutionType(Series::ProductState) || tree.isEvolutionType(Series::Unit));
}

TEST_F(Expressions, DecouplingAddsTheDomainsThatFollow)
{
    const Expression units = Units(bike, 1, 2);
    const DomainExpression whole{CfgDomain_ConfigChange, units && (Red || Bell)};
    const DomainExpression evolution{CfgDomain_ConfigChange_Evolution, units};
    const DomainExpression variant{CfgDomain_ConfigChange_Variant, Red || Bell};
    const DomainExpression onlyOptions{CfgDomain_ConfigChange, Red || Bell};
    const DomainExpression mixed{CfgDomain_ConfigChange, units || Red};
    using Domains = std::vector<DomainExpression>;
    // Two stored parts are joined by And into the whole, and a stored whole is split into its
    // parts. Options alone yield no evolution part. Units || Red is no And of units and options,
    // so nothing can be added to it.
    const std::vector<std::tuple<Domains, Parser::PLMCfgEffectivityDecouplingStatus, Domains>> cases = {
        {{evolution, variant}, Parser::Decoupled, {whole, evolution, variant}},
        {{whole}, Parser::Decouplable, {whole, evolution, variant}},
        {{onlyOptions}, Parser::Decouplable, {onlyOptions, variant}},
        {{mixed}, Parser::Undecouplable, {mixed}},
        {Domains(), Parser::NoConfigChange, Domains()},
    };
    for (const auto& [stored, expectedStatus, expected] : cases) {
        std::unique_ptr<PLMCfgDomainExpressions> domains;
        Parser::PLMCfgEffectivityDecouplingStatus status{};
        ASSERT_EQ(Parser::Read(*Link(CompileLinkedChange(stored)), Out(domains), status), S_OK);
        EXPECT_EQ(status, expectedStatus);
        // Without the count, a domain added by mistake would go unnoticed, since the loop looks up
        // expected ones only.
        ASSERT_EQ(domains->GetLength(), expected.size());
        for (const auto& [domain, expression] : expected) {
            EXPECT_NE(platform::Cast<PLMCfgEeChangeExpression>(domains->Get(domain)), nullptr);
            EXPECT_EQ(Xml(*domains->Get(domain)), Xml(expression));
        }
    }
}

TEST(TreeIndex, RefusesWhatIsNoIndex)
{
    PLMCfgInTreeEvalIndex index;
    EXPECT_EQ(PLMCfgInTreeEvalIndex::BuildFromString("12.0.3", index), S_OK);
    EXPECT_THAT(index.Levels(), testing::ElementsAre(12, 0, 3));
    // The last text is 2^32, one more than an unsigned number of 32 bits can hold; it must be
    // refused and not wrap round to 0.
    for (const char* text : {"", "1.", ".1", "1..2", "1x", "-1", "4294967296"}) {
        EXPECT_EQ(PLMCfgInTreeEvalIndex::BuildFromString(text, index), E_INVALIDARG) << text;
    }
}

} // namespace
} // namespace core_test
