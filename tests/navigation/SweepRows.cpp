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
    return set ? line.Names(IdsOf(*set)) : "";
}

// The rows of the public GetConfigurations sweep the private forms, to which they pass on.
const SweepRow kRows[] = {
    {.name = "GetModel",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID models;
             trial([&] { return ZAVCfgProductConfigurationAccess::GetModel(line.catalogue.commuter, models); });
             return line.Names(models);
         },
     .answer = "City Bike",
     .toleratedNulls = {"Next"}},
    {.name = "GetDictionaries",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID models;
             trial([&] { return Access::GetDictionaries(line.assembly.bike, models); });
             return line.Names(models);
         },
     .answer = "City Bike",
     .toleratedFailures = {"GetERPLMType(ConfigurationContext)"},
     .toleratedNulls = {"Next", "GetERPLMType(ConfigurationContext)"}},
    {.name = "GetDomainsStatus",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             unsigned char domain = 0;
             unsigned char control = 0;
             ZAVRawCollint criteria;
             trial([&] { return Access::GetDomainsStatus(line.assembly.bike, domain, control, criteria); });
             return testing::PrintToString(criteria);
         },
     .answer = "{ 21, 31, 2 }",
     .toleratedNulls = {"Next"}},
    {.name = "GetDomainsStatusWithFiveArguments",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             unsigned char domain = 0;
             unsigned char alwaysSet = 0;
             unsigned char control = 0;
             ZAVRawCollint criteria;
             trial([&] { return Access::GetDomainsStatus(line.assembly.bike, domain, alwaysSet, control, criteria); });
             return testing::PrintToString(criteria);
         },
     .answer = "{ 21, 31, 2 }",
     .toleratedNulls = {"Next"}},
    {.name = "GetGenericPLMItem",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             sample::GenericItem item;
             trial([&] { return Access::GetGenericPLMItem(line.assembly.bike, item.id, item.relation); });
             return line.Names({item.id, item.relation});
         },
     .answer = "Any bicycle, Bicycle>Any bicycle"},
    {.name = "GetInstancesOfMany",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID instances;
             ZAVListValZAVBinary forms;
             trial([&] { return Access::GetInstances({line.configurations.fleet}, 1, instances, forms); });
             return line.Names(instances);
         },
     .answer = "Bicycle.1, Bicycle.2, Bicycle.3",
     .toleratedFailures = {"GetBinaryValue"},
     .toleratedNulls = {"Next", "GetBinaryValue"}},
    {.name = "GetInstancesOfOne",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID instances;
             ZAVListValZAVBinary forms;
             trial([&] { return Access::GetInstances(line.configurations.fleet, instances, forms); });
             return line.Names(instances);
         },
     .answer = "Bicycle.1, Bicycle.2, Bicycle.3",
     .toleratedFailures = {"GetBinaryValue"},
     .toleratedNulls = {"Next", "GetBinaryValue"}},
    {.name = "GetConfigurationsAsSet",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             RecordSetPtr set;
             trial([&] { return Access::GetConfigurations(line.assembly.bike, {}, {}, Out(set)); });
             return NamesIn(line, set);
         },
     .answer = "Touring, Sport, Commuter",
     .toleratedFailures = {"GetERPLMType(Model)"}},
    {.name = "GetConfigurationsAsRecords",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             OwnedRecords records;
             trial([&] { return Access::GetConfigurations(line.assembly.bike, {}, {}, records); });
             return line.Names(records.Ids());
         },
     .answer = "Touring, Sport, Commuter",
     .toleratedFailures = {"GetERPLMType(Model)"},
     .toleratedNulls = {"Next", "GetStringValue"}},
    {.name = "GetConfigurationsFiltered",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             OwnedRecords records;
             trial([&] {
                 return Access::GetConfigurations(line.assembly.bike, {}, {A_name}, {"EQ"}, {"sport"}, {}, {A_name},
                                                  {"like"}, {"c*"}, 0, 0, records);
             });
             return line.Names(records.Ids());
         },
     .answer = "Sport, Commuter",
     .toleratedFailures = {"GetERPLMType(Model)"},
     .toleratedNulls = {"Next", "GetStringValue", "GetERPLMType(Model)"}},
    {.name = "GetConfigurationsAsIdentifiers",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID ids;
             OwnedValues values;
             trial([&] { return Access::GetConfigurations(line.assembly.bike, {A_name}, ids, values); });
             EXPECT_EQ(ids.Size(), values.Size());
             return values.Text();
         },
     .answer = "(Touring)/(Sport)/",
     .toleratedNulls = {"Next", "GetStringValue"}},
    {.name = "GetConfigurationsOfAnOccurrence",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             OwnedRecords records;
             trial([&] {
                 return PrivateAccess::GetConfigurations(line.assembly.bike, {}, {}, records,
                                                         line.configurations.frameOfBike);
             });
             return line.Names(records.Ids());
         },
     .answer = "Sport",
     .toleratedFailures = {"GetERPLMType(Model)"},
     .toleratedNulls = {"Next", "GetSemanticRelation"}},
    {.name = "GetConfiguredEntityEffectivities",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             const HRESULT status = trial([&] {
                 return PrivateAccess::GetConfiguredEntityEffectivities(line.assembly.bike, line.catalogue.model);
             });
             return std::string(status == S_OK ? "used" : "unused");
         },
     .answer = "used",
     .toleratedNulls = {"Next", "GetERPLMType(Change Action)"}},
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
             return line.Names(instances) + "; " + line.Names(ports);
         },
     .answer = "Bicycle.1; Trailer hitch",
     .toleratedNulls = {"GetSemanticRelation", "GetStringValue"}},
    {.name = "GetConfiguredEntities",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID ids;
             OwnedValues values;
             trial([&] { return NavServices::GetConfiguredEntities(line.catalogue.commuter, {A_name}, ids, values); });
             EXPECT_EQ(ids.Size(), values.Size());
             return values.Text();
         },
     .answer = "(Bicycle)/",
     .toleratedFailures = {"GetPLMTypeFromTypeId(Model)", "GetPLMTypeFromTypeId(Product State)",
                           "GetPLMTypeFromTypeId(Products)", "GetPLMTypeFromTypeId(Product Configuration)",
                           "GetPLMTypeFromTypeId(ProductConfiguration)"},
     .toleratedNulls = {"GetPLMTypeFromTypeId(Model)", "GetPLMTypeFromTypeId(Product State)",
                        "GetPLMTypeFromTypeId(Products)", "GetPLMTypeFromTypeId(Product Configuration)",
                        "GetPLMTypeFromTypeId(ProductConfiguration)", "GetStringValue"}},
    {.name = "GetConfiguredEntity",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVPLMID entity;
             ZAVListValZAVUnicodeString values;
             trial(
                 [&] { return NavServices::GetConfiguredEntity(line.configurations.sport, {A_name}, entity, values); });
             return line.Names({entity});
         },
     .answer = "Bicycle",
     .toleratedNulls = {"Next", "GetStringValue"}},
    {.name = "GetConfigurationOfInstances",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVString attributes = {A_name};
             RecordSetPtr set;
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
                 return UsageAccess::GetConfigurations(line.configurations.bikes, {A_name}, {A_name}, records);
             });
             return line.Names(records.Ids());
         },
     .answer = "Touring, Commuter",
     .toleratedFailures = {"GetUnicodeDump"}},
    {.name = "HasConfiguration",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVBoolean flags;
             trial([&] { return UsageAccess::HasConfiguration(line.configurations.bikes, flags); });
             return testing::PrintToString(std::vector<int>(flags.begin(), flags.end()));
         },
     .answer = "{ 1, 1, 0 }",
     .toleratedNulls = {"Next"}},
};

} // namespace

SWEEP_ROWS(Navigation, kRows);
