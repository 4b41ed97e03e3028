/*
 * Describes the navigation operations as rows for a fault sweep. A row runs one operation on a
 * filled product line through the trial it is given, then turns the outputs into a text to compare
 * with the row's answer. Outputs are local to the run, so nothing carries over from one run to the
 * next. A tolerance names a platform call whose null result or failure is acceptable, gives the
 * reason, and can carry the different text that is then expected. A fault can be noticed in the
 * text only if the text includes what the fault changes, so the choice of outputs told matters.
 */
#include "harness/Sweep.h"
#include "navigation/Answers.h"

#include "ZAVCfgConfigurationNavServices.h"
#include "ZAVCfgConfiguredEntityAccess.h"
#include "ZAVCfgConfiguredEntityPrivateAccess.h"
#include "ZAVCfgConfiguredEntityUsageAccess.h"
#include "ZAVCfgProductConfigurationAccess.h"

namespace {

using sample::ProductLine;
using Access = ZAVCfgConfiguredEntityAccess;
using NavServices = ZAVCfgConfigurationNavServices;
using PrivateAccess = ZAVCfgConfiguredEntityPrivateAccess;
using UsageAccess = ZAVCfgConfiguredEntityUsageAccess;

std::string NamesIn(const ProductLine& line, const RecordSetPtr& set)
{
    // The set is still null when an operation ends without filling it, and must not be
    // dereferenced then.
    return set ? line.Names(IdsOf(*set)) : "";
}

/// Types without which no road leads from a product configuration to the references.
Tolerances WithoutRoadToReferences(const Calls& types)
{
    Tolerances tolerances;
    // The key has to be spelled as the call with its subject, as in "GetPLMTypeFromTypeId(Model)",
    // so the types passed in are the names under which the platform is asked for them.
    for (const std::string& type : types) {
        tolerances.emplace_back("GetPLMTypeFromTypeId(" + type + ")",
                                "a null type is one that the dictionary lacks, and leaves no road to the references",
                                "");
    }
    return tolerances;
}

// The rows of the public GetConfigurations sweep the private forms, to which they pass on.
const SweepRow kRows[] = {
    {.name = "GetModel",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID models;
             // The trial wraps the operation alone. The text is made after it returns, from
             // whatever the operation left behind, and so has to cope with empty lists.
             trial([&] { return ZAVCfgProductConfigurationAccess::GetModel(line.catalogue.commuter, models); });
             return line.Names(models);
         },
     .answer = "City Bike"},
    {.name = "GetDictionaries",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID models;
             trial([&] { return Access::GetDictionaries(line.assembly.bike, models); });
             return line.Names(models);
         },
     .answer = "City Bike",
     .toleratedNulls = {{"GetERPLMType(ConfigurationContext)",
                         "a null type is one that the dictionary lacks, and only a core entity needs this one"}}},
    {.name = "GetDomainsStatus",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             unsigned char domain = 0;
             unsigned char control = 0;
             ZAVRawCollint criteria;
             trial([&] { return Access::GetDomainsStatus(line.assembly.bike, domain, control, criteria); });
             // Only the criteria are told, not the two flags. In the table of
             // tests/navigation/ConfiguredEntityTest.cpp, 21 and 2 come with kind bit 0x002 and 31
             // with 0x001; together they give 21, 31, 2, with the shared 2 at the end.
             return testing::PrintToString(criteria);
         },
     .answer = "{ 21, 31, 2 }"},
    {.name = "GetDomainsStatusWithFiveArguments",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             unsigned char domain = 0;
             unsigned char alwaysSet = 0;
             unsigned char control = 0;
             ZAVRawCollint criteria;
             // The overload with the additional flag must give the same criteria as the one above.
             trial([&] { return Access::GetDomainsStatus(line.assembly.bike, domain, alwaysSet, control, criteria); });
             return testing::PrintToString(criteria);
         },
     .answer = "{ 21, 31, 2 }"},
    {.name = "GetGenericPLMItem",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             sample::GenericItem item;
             trial([&] { return Access::GetGenericPLMItem(line.assembly.bike, item.id, item.relation); });
             // The item and the relation leading to it are both told, so losing either one changes
             // the answer.
             return line.Names({item.id, item.relation});
         },
     .answer = "Any bicycle, Bicycle>Any bicycle"},
    {.name = "GetInstancesOfMany",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID instances;
             ZAVListValZAVBinary forms;
             // Depth 1 for a list of one entity must list the same instances as the row for a
             // single entity. The forms are not told, which is why a null compiled form leaves the
             // answer as it is.
             trial([&] { return Access::GetInstances({line.configurations.fleet}, 1, instances, forms); });
             return line.Names(instances);
         },
     .answer = "Bicycle.1, Bicycle.2, Bicycle.3",
     .toleratedNulls = {{"GetBinaryValue", "an absent compiled form reads as null, and is the empty form"}}},
    {.name = "GetInstancesOfOne",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID instances;
             ZAVListValZAVBinary forms;
             trial([&] { return Access::GetInstances(line.configurations.fleet, instances, forms); });
             return line.Names(instances);
         },
     .answer = "Bicycle.1, Bicycle.2, Bicycle.3",
     .toleratedNulls = {{"GetBinaryValue", "an absent compiled form reads as null, and is the empty form"}}},
    {.name = "GetConfigurationsAsSet",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             RecordSetPtr set;
             // This form has no tolerance for a null compiled filter, unlike the one that fills
             // records: here Commuter may not drop out unnoticed.
             trial([&] { return Access::GetConfigurations(line.assembly.bike, {}, {}, Out(set)); });
             return NamesIn(line, set);
         },
     .answer = "Touring, Sport, Commuter"},
    {.name = "GetConfigurationsAsRecords",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             OwnedRecords records;
             // Touring and Sport are configurations and Commuter is a product configuration. A
             // null compiled filter therefore costs Commuter alone, and the tolerance expects
             // "Touring, Sport".
             trial([&] { return Access::GetConfigurations(line.assembly.bike, {}, {}, records); });
             return line.Names(records.Ids());
         },
     .answer = "Touring, Sport, Commuter",
     .toleratedNulls = {{"GetStringValue(FilterCompiledForm)",
                         "an absent compiled filter reads as null, and leaves its product configuration out",
                         "Touring, Sport"}}},
    {.name = "GetConfigurationsFiltered",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             OwnedRecords records;
             trial([&] {
                 // The first name filter applies to configurations and the second to product
                 // configurations. "sport" keeps Sport and drops Touring, and "c*" keeps Commuter,
                 // so letter case does not matter to either operator.
                 return Access::GetConfigurations(line.assembly.bike, {}, {A_name}, {"EQ"}, {"sport"}, {}, {A_name},
                                                  {"like"}, {"c*"}, 0, 0, records);
             });
             return line.Names(records.Ids());
         },
     .answer = "Sport, Commuter",
     .toleratedNulls = {{"GetStringValue(FilterCompiledForm)",
                         "an absent compiled filter reads as null, and leaves its product configuration out", "Sport"},
                        {"GetERPLMType(Model)",
                         "this form takes a null model type for one that the dictionary lacks, and leaves the product "
                         "configurations out",
                         "Sport"}}},
    {.name = "GetConfigurationsAsIdentifiers",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID ids;
             OwnedValues values;
             // This form takes one attribute list and returns configurations without product
             // configurations, so Commuter is not in the answer.
             trial([&] { return Access::GetConfigurations(line.assembly.bike, {A_name}, ids, values); });
             // Ids and values belong together by position, so the two lists must be equally long
             // in every run, including one with a fault.
             EXPECT_EQ(ids.Size(), values.Size());
             // Told without positions, so that a null read of either value gives the same answer.
             int named = 0;
             int read = 0;
             // Positions in these lists start at 1. The smaller size is the bound, so that a
             // mismatch reported just above does not also lead to a read past the end.
             for (int i = 1; i <= std::min(ids.Size(), values.Size()); ++i) {
                 for (const ZAVUnicodeString& value : *values[i]) {
                     ++read;
                     // One attribute for two ids makes 2 values, each equal to the name of the id
                     // at its position: "2 of 2". If one of them reads as null it is counted but
                     // does not match, which gives "1 of 2".
                     named += value.View() == line.Names({ids[i]}) ? 1 : 0;
                 }
             }
             return line.Names(ids) + "; " + std::to_string(named) + " of " + std::to_string(read) + " are names";
         },
     .answer = "Touring, Sport; 2 of 2 are names",
     .toleratedNulls = {{"GetStringValue(name)", "an absent value reads as null, and is the empty text in its place",
                         "Touring, Sport; 1 of 2 are names"}}},
    {.name = "GetConfigurationsOfAnOccurrence",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             OwnedRecords records;
             trial([&] {
                 // The occurrence as last argument narrows the answer: of the three that the bike
                 // has without it, Sport remains.
                 return PrivateAccess::GetConfigurations(line.assembly.bike, {}, {}, records,
                                                         line.configurations.frameOfBike);
             });
             return line.Names(records.Ids());
         },
     .answer = "Sport"},
    {.name = "GetConfiguredEntityEffectivities",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             // There is no output argument here, so the status is the answer. Anything but S_OK, a
             // failure included, reads as "unused".
             const HRESULT status = trial([&] {
                 return PrivateAccess::GetConfiguredEntityEffectivities(line.assembly.bike, line.catalogue.model);
             });
             return std::string(status == S_OK ? "used" : "unused");
         },
     .answer = "used",
     .toleratedNulls = {{"GetERPLMType(Change Action)",
                         "a null type is one that the dictionary lacks, and only closes the road through change "
                         "actions, whereas the model is used directly"}}},
    {.name = "GetConfigurationUsages",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID instances;
             ZAVListValZAVPLMID ports;
             ZAVListValZAVUnicodeString instanceLabels;
             ZAVListValZAVUnicodeString portLabels;
             trial([&] {
                 return NavServices::GetConfigurationUsages(line.configurations.touring, instances, instanceLabels,
                                                            ports, portLabels);
             });
             // The labels are requested but left out of the text. Adding them would make the
             // answer depend on the identifying attributes, and the tolerance below would need
             // another text.
             return line.Names(instances) + "; " + line.Names(ports);
         },
     .answer = "Bicycle.1; Trailer hitch",
     .toleratedNulls = {{"GetStringValue",
                         "an absent identifying attribute reads as null, and adds nothing to a label, which the answer "
                         "does not show"}}},
    {.name = "GetConfiguredEntities",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID ids;
             OwnedValues values;
             trial([&] { return NavServices::GetConfiguredEntities(line.catalogue.commuter, {A_name}, ids, values); });
             EXPECT_EQ(ids.Size(), values.Size());
             // The text shows values, not ids: each value in parentheses and a slash after each
             // entity, hence "(Bicycle)/" for one entity with one attribute. A null name thus
             // becomes visible as "()/".
             return values.Text();
         },
     .answer = "(Bicycle)/",
     .toleratedNulls =
         [] {
             // The list is built by a lambda called on the spot, because it joins the tolerances
             // made by the helper with two that are worded differently. All five types lie on the
             // road from Commuter to the references, so lacking one of them empties the answer.
             Tolerances tolerances = WithoutRoadToReferences(
                 {"Model", "Product State", "Products", "Product Configuration", "ProductConfiguration"});
             // Unlike the types above, this one may be null without changing the answer, so no
             // other text is given.
             tolerances.emplace_back("GetPLMTypeFromTypeId(MainProduct)",
                                     "a null type is one that the dictionary lacks, and only closes the road through "
                                     "main products, whereas the model holds the product state");
             tolerances.emplace_back("GetStringValue(name)", "an absent value reads as null, and is the empty text",
                                     "()/");
             return tolerances;
         }()},
    {.name = "GetConfiguredEntity",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVPLMID entity;
             ZAVListValZAVUnicodeString values;
             trial(
                 [&] { return NavServices::GetConfiguredEntity(line.configurations.sport, {A_name}, entity, values); });
             // Only the owner is told. The values are requested so that reading them is part of
             // the trial.
             return line.Names({entity});
         },
     .answer = "Bicycle",
     .toleratedNulls = {{"GetStringValue(name)",
                         "an absent value reads as null, and is the empty text, which the answer does not show"}}},
    {.name = "GetConfigurationOfInstances",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVString attributes = {A_name};
             RecordSetPtr set;
             // This takes attributes for configurations alone and so gives Touring. The rows below
             // also name attributes for product configurations, which adds Commuter.
             trial([&] { return UsageAccess::GetConfiguration(line.configurations.bikes, attributes, Out(set)); });
             return NamesIn(line, set);
         },
     .answer = "Touring"},
    {.name = "GetConfigurationsOfInstancesAsSet",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             RecordSetPtr set;
             trial([&] {
                 return UsageAccess::GetConfigurations(line.configurations.bikes, {A_name}, {A_name}, Out(set));
             });
             return NamesIn(line, set);
         },
     .answer = "Touring, Commuter"},
    {.name = "GetConfigurationsOfInstancesAsRecords",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             OwnedRecords records;
             trial([&] {
                 // The same request as in the row above, answered as records. Only this form has a
                 // tolerated failure, since the dump it asks for goes no further than the trace.
                 return UsageAccess::GetConfigurations(line.configurations.bikes, {A_name}, {A_name}, records);
             });
             return line.Names(records.Ids());
         },
     .answer = "Touring, Commuter",
     .toleratedFailures = {{"GetUnicodeDump", "it serves only the trace line at the end of a path"}}},
    {.name = "HasConfiguration",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVBoolean flags;
             trial([&] { return UsageAccess::HasConfiguration(line.configurations.bikes, flags); });
             // The flags are copied to integers to be printed as numbers. There is one per bike in
             // the order asked, and the third bike has no configuration.
             return testing::PrintToString(std::vector<int>(flags.begin(), flags.end()));
         },
     .answer = "{ 1, 1, 0 }"},
};

} // namespace

SWEEP_ROWS(Navigation, kRows);
