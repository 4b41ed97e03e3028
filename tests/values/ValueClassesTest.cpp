#include "Ids.h"

#include "ZAVCfgEffectivityInfo.h"
#include "ZAVCfgxRevisionGraphInfo.h"
#include "ZAVListValZAVCfgConfiguredEntityInfo.h"
#include "ZAVListValZAVCfgDictionaryInfo.h"
#include "ZAVListValZAVCfgFilterableEffKind.h"

#include "core/Conversions.h"

#include <gmock/gmock.h>

#include <string>

using testing::HasSubstr;

namespace {

std::string TextOf(char letter)
{
    return std::string(IdOf(letter).ToString());
}

template <class T>
std::string Dump(const T& value)
{
    return std::string(value.toString());
}

ZAVCfgConfiguredEntityInfo FullEntity()
{
    ZAVCfgConfiguredEntityInfo entity;
    entity.pid = "E1";
    entity.plmid = IdOf('E');
    entity.dictionaries = {IdOf('A'), IdOf('B')};
    entity.enabledCriteria = {26, 31, 21, 2, 22, 23, 24, 99, 25, 3};
    entity.xRevision = 1;
    entity.xRevisionGraphId = IdOf('G');
    entity.xRevisionGraphName = "Gréement";
    return entity;
}

template <class T>
void ExpectEqualByIdAlone()
{
    T first;
    first.plmid = IdOf('A');
    T second = first;
    second.pid = "other";
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first != second);

    second = first;
    second.plmid = IdOf('B');
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(first != second);
}

} // namespace

TEST(ConfiguredEntityInfo, PrintsItsFieldsAndOnlyTheCriteriaThatHaveALine)
{
    EXPECT_EQ(Dump(ZAVCfgConfiguredEntityInfo()),
              "pid = \nplmid = null\nno attached dictionary\nno criteria is enabled\nxRevision: FALSE");
    EXPECT_EQ(Dump(FullEntity()),
              "pid = E1\nplmid = " + TextOf('E') + "\ndictionaries:\n" + TextOf('A') + "\n" + TextOf('B') +
                  "\nenabled criteria:\nMilestone\nProductState\nManufPlan\nUnit\nGlobalDate\nContextualDate\nVariant\n"
                  "xRevisionGraph: Gréement" +
                  TextOf('G') + "\n");
}

TEST(ConfiguredEntityInfo, EveryCopyKeepsTheCrossRevisionFields)
{
    ZAVCfgConfiguredEntityInfo source = FullEntity();
    const std::string expected = Dump(source);

    const ZAVCfgConfiguredEntityInfo copied(source);
    ZAVCfgConfiguredEntityInfo assigned;
    assigned = source;
    ZAVListValZAVCfgConfiguredEntityInfo list;
    list.Append(source);
    source = {};

    EXPECT_EQ(Dump(copied), expected);
    EXPECT_EQ(Dump(assigned), expected);
    EXPECT_EQ(Dump(ZAVListValZAVCfgConfiguredEntityInfo(list)[1]), expected);
}

TEST(InfoClasses, AreEqualByIdentifierAlone)
{
    ExpectEqualByIdAlone<ZAVCfgConfiguredEntityInfo>();
    ExpectEqualByIdAlone<ZAVCfgDictionaryInfo>();
    ExpectEqualByIdAlone<ZAVCfgxRevisionGraphInfo>();
}

TEST(DictionaryInfo, PrintsALinePerNameEvenWithoutItsValue)
{
    ZAVCfgDictionaryInfo model;
    model.pid = "M1";
    model.plmid = IdOf('M');
    model.attributeValues = {"Bike"};
    const std::string identifiers = "pid = M1\nplmid = " + TextOf('M') + "\n";
    EXPECT_EQ(Dump(model), identifiers);

    model.attributeNames = {"name", "owner"};
    EXPECT_EQ(Dump(model), identifiers + "name = Bike\nowner = \n");
}

TEST(RevisionGraphInfo, PrintsItsFields)
{
    ZAVCfgxRevisionGraphInfo graph;
    graph.pid = "G1";
    graph.plmid = IdOf('G');
    graph.name = "Frames";
    EXPECT_EQ(Dump(graph), "pid = G1\nplmid = " + TextOf('G') + "\nname = Frames\n");
}

TEST(EffectivityInfo, PrintsItsFieldsAndIsEqualByCompiledFormAlone)
{
    ZAVCfgEffectivityInfo effectivity;
    effectivity.domain = CfgDomain_ConfigChange_Variant;
    effectivity.coupleId = "C1";
    effectivity.context = "Bike";
    effectivity.exprBinary = ZAVBinary({'a', '\0', 'b'});
    effectivity.criteria = {"Red", "Large"};
    const std::string binary(ZAVCfgTypesConversionServices::ConvertBinaryToString(effectivity.exprBinary));
    EXPECT_EQ(Dump(effectivity),
              "coupleId = C1\ndomain = Variant\ncontext = Bike\nexprBinary = " + binary + "\ncriteria:\nRed\nLarge\n");

    ZAVCfgEffectivityInfo other;
    other.exprBinary = effectivity.exprBinary;
    EXPECT_TRUE(other == effectivity);
    other = effectivity;
    other.exprBinary = ZAVBinary({'a', '\0', 'c'});
    EXPECT_TRUE(other != effectivity);
}

TEST(EffectivityInfo, NamesItsDomainOrGivesItsNumber)
{
    ZAVCfgEffectivityInfo effectivity;
    EXPECT_THAT(Dump(effectivity), HasSubstr("domain = Unset\n"));

    const std::pair<int, std::string> cases[] = {{1, "KPR"}, {4, "Evolution"}, {6, "6"}, {-1, "-1"}};
    for (const auto& [domain, name] : cases) {
        effectivity.domain = static_cast<ZAVCfgDiversityDomain>(domain);
        EXPECT_THAT(Dump(effectivity), HasSubstr("domain = " + name + "\n"));
    }
}

TEST(FilterableEffKind, EachFlagHasItsLineAndMakesKindsAndTheirListsDiffer)
{
    using Kind = ZAVCfgFilterableEffKind;
    const std::pair<std::string, bool Kind::*> flags[] = {
        {"hasEvolution", &Kind::hasEvolution}, {"hasVariant", &Kind::hasVariant}, {"hasChange", &Kind::hasChange},
        {"hasBuild", &Kind::hasBuild},         {"hasManuf", &Kind::hasManuf},     {"hasState", &Kind::hasState},
        {"hasMilestone", &Kind::hasMilestone}, {"hasTrue", &Kind::hasTrue},       {"hasFalse", &Kind::hasFalse},
        {"hasnoEff", &Kind::hasnoEff},
    };
    ZAVListValZAVCfgFilterableEffKind blank;
    blank.Append(Kind());

    for (const auto& [name, flag] : flags) {
        Kind kind;
        kind.*flag = true;
        ZAVListValZAVCfgFilterableEffKind list = blank;
        EXPECT_TRUE(list == blank);
        list[1] = kind;

        std::string expected;
        for (const auto& line : flags) {
            expected += line.first + (line.first == name ? " = TRUE\n" : " = FALSE\n");
        }
        EXPECT_EQ(Dump(list[1]), expected);
        EXPECT_TRUE(kind != Kind()) << name;
        EXPECT_TRUE(list != blank) << name;
    }
}
