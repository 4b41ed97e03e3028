/*
 * Each row runs one indexer operation through the `Trial` and flattens its output lists into one
 * line of text for comparison. Models appear by name, while compiled forms are reduced to whether
 * they are filled. `Rules` serves the three operations that return models with binaries, since
 * they share one signature. The rows also state which lookups may fail or give null, and what the
 * answer then becomes.
 */
#include "harness/Sweep.h"

#include "ZAVCfgIndexerNavServicesRestricted.h"

namespace {

using sample::ProductLine;
using Services = ZAVCfgIndexerNavServicesRestricted;

// Only objects modified after the given date count, so one unit before `kModified` is the latest
// date that still includes the sample's objects of that time.
constexpr int kDate = sample::Composition::kModified - 1;

/// Runs an operation that gives models and binaries. A failure of the child or the parent operation gives no pair.
auto Rules(decltype(&Services::GetDictionariesRules) operation)
{
    return [=](const ProductLine& line, const Trial& trial) {
        ZAVListValZAVPLMID models;
        ZAVListValZAVBinary binaries;
        const HRESULT status = trial([&] { return operation(kDate, models, binaries); });
        EXPECT_EQ(models.Size(), binaries.Size());
        // `GetDictionariesRules` is exempt because it joins the child and the parent results, so
        // it may fail with pairs of one kind already listed.
        EXPECT_TRUE(SUCCEEDED(status) || models.IsEmpty() || operation == &Services::GetDictionariesRules);
        return line.Names(models);
    };
}

// One mark per form, '+' for a filled one and '-' for an empty one; no forms at all give an empty
// text. The row answers depend on that difference.
std::string Presence(const ZAVListValZAVBinary& forms)
{
    std::string marks;
    for (const ZAVBinary& form : forms) {
        marks += form.IsEmpty() ? '-' : '+';
    }
    return marks;
}

const Tolerance kDumpOfModel = {"GetUnicodeDump", "serves only the trace line of each model matched"};
const Tolerance kNoMainProducts = {"GetERPLMType(MainProduct)", "a dictionary may lack main products"};
// Both reasons are shared by the operation for that kind and by `GetDictionariesRules`, where the
// text left over differs.
constexpr auto kNoChildBinaries = "a dictionary may lack child binaries: then there are none to give";
constexpr auto kNoParentBinaries = "a dictionary may lack parent binaries: then there are none to give";

// In the `GetDictionariesRules` row the same missing type has two outcomes. Missing at the first
// lookup, for the kinds, it leaves no pairs at all. Missing at the second, it costs only the pairs
// of that kind, so without child binaries "City Bike, City Bike" from the parent side remains.
const SweepRow kRows[] = {
    {.name = "GetReferencesContext",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID owners;
             ZAVListValZAVPLMID pointed;
             trial([&] { return Services::GetReferencesContext({line.assembly.bike}, owners, pointed); });
             return line.Names(owners) + " > " + line.Names(pointed);
         },
     .answer = "Bicycle > City Bike"},
    {.name = "GetReferencesContextByDate",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID owners;
             ZAVListValZAVPLMID pointed;
             trial([&] { return Services::GetReferencesContext(-1, owners, pointed); });
             // The lists count from 1, so this takes the first pair only. The check comes first
             // because a failed trial may leave nothing to index.
             return owners.IsEmpty() ? "" : line.Names({owners[1], pointed[1]});
         },
     .answer = "Bicycle, City Bike"},
    {.name = "GetFilteringDataForInstances",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVBinary effectivities;
             ZAVListValZAVBinary filters;
             ZAVListValZAVPLMID configurations;
             trial([&] {
                 // The final 0 and 1 ask for filters but not effectivities. The answer
                 // "/+/Touring" therefore starts with an empty part, followed by one filled filter
                 // and its configuration.
                 return Services::GetFilteringDataForInstances({line.configurations.touringBike}, effectivities,
                                                               filters, configurations, 0, 1);
             });
             return Presence(effectivities) + '/' + Presence(filters) + '/' + line.Names(configurations);
         },
     .answer = "/+/Touring",
     .silentFaults = {"RetrieveCompiledForms"}},
    {.name = "GetFilteringDataForInstancesWithoutIdentifiers",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVBinary effectivities;
             ZAVListValZAVBinary filters;
             trial([&] {
                 // Here the flags are reversed, 1 and 0, and the answer "+/" has one effectivity
                 // and no filter. This overload gives no configurations.
                 return Services::GetFilteringDataForInstances({line.assembly.steelFrame}, effectivities, filters, 1,
                                                               0);
             });
             return Presence(effectivities) + '/' + Presence(filters);
         },
     .answer = "+/",
     .silentFaults = {"RetrieveCompiledForms"}},
    {.name = "GetCompositionMatrixStatusOfAType",
     .run =
         [](const ProductLine&, const Trial& trial) {
             ZAVOmxSR<ZAVPLMType> type;
             // The type is fetched before the trial, so only the status query is on trial. The
             // status is printed as a number, "0" being S_OK.
             ZAVPLMTypeH(rel_ParentCompositionBinary).GetPLMType(Out(type));
             return std::to_string(trial([&] { return Services::GetCompositionMatrixStatus(type.get()); }));
         },
     .answer = "0"},
    {.name = "GetCompositionMatrixStatus",
     .run =
         [](const ProductLine&, const Trial& trial) {
             // In the list 2 stands for child binaries and 1 for parent binaries. If either type
             // is missing, the tolerated answer is "{}", not the other kind alone.
             ZAVRawCollint kinds;
             trial([&] { return Services::GetCompositionMatrixStatus(kinds); });
             return testing::PrintToString(kinds);
         },
     .answer = "{ 2, 1 }",
     .toleratedNulls = {{"GetERPLMType", "a dictionary may lack either kind of binary: then none is named", "{}"}}},
    {.name = "GetChildCompositionBinaries",
     .run = Rules(Services::GetChildCompositionBinaries),
     .answer = "City Bike, City Bike, Drivetrain, Drivetrain",
     .toleratedFailures = {kDumpOfModel},
     .toleratedNulls = {kNoMainProducts, {"GetERPLMType(ChildCompositionBinary)", kNoChildBinaries, ""}}},
    {.name = "GetParentCompositionBinaries",
     .run = Rules(Services::GetParentCompositionBinaries),
     .answer = "City Bike, City Bike",
     .toleratedFailures = {kDumpOfModel},
     .toleratedNulls = {{"GetERPLMType(ParentCompositionBinary)", kNoParentBinaries, ""}}},
    {.name = "GetDictionariesRules",
     .run = Rules(Services::GetDictionariesRules),
     .answer = "City Bike, City Bike, Drivetrain, Drivetrain, City Bike, City Bike",
     .toleratedFailures = {kDumpOfModel},
     // Each binary relation type is looked up twice: for the kinds of binary, and then by the operation for that kind.
     .toleratedNulls = {kNoMainProducts,
                        {"GetERPLMType(ChildCompositionBinary)", kNoChildBinaries, ""},
                        {"GetERPLMType(ChildCompositionBinary)", kNoChildBinaries, "City Bike, City Bike"},
                        {"GetERPLMType(ParentCompositionBinary)", kNoParentBinaries, ""},
                        {"GetERPLMType(ParentCompositionBinary)", kNoParentBinaries,
                         "City Bike, City Bike, Drivetrain, Drivetrain"}}},
};

} // namespace

SWEEP_ROWS(Indexer, kRows);
