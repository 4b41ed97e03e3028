/*
 * Builds starting inputs for two fuzz targets out of the shared sample product line. CompiledSeeds
 * asks the services for effectivities, filters and dictionary rules in binary form and packs them
 * into seeds with Writer. XmlSeeds puts filter XML together as text around the identifiers of
 * catalogue objects. Both get their objects from TheProductLine, so whichever runs first may be
 * what creates it. A service call that fails ends CompiledSeeds with an exception, so it returns
 * no partial list.
 */
#include "fuzz/Fuzz.h"
#include "fuzz/Sample.h"

#include "ZAVCfgFilteringNavServices.h"
#include "ZAVCfgIndexerNavServicesRestricted.h"

#include <stdexcept>

namespace fuzz {
namespace {

using namespace platform::authoring;

// Every success code passes, not only S_OK, since FAILED is true for failures alone.
void Require(HRESULT status, const char* call)
{
    if (FAILED(status)) {
        throw std::runtime_error(std::string(call) + " failed with " + std::to_string(status));
    }
}

std::string Id(const ZAVPLMID& object)
{
    return object.Target().physicalId.ToString();
}

} // namespace

std::vector<Seed> CompiledSeeds()
{
    const sample::ProductLine& line = TheProductLine();
    const sample::Catalogue& catalogue = line.catalogue;

    // Each call empties its lists.
    ZAVListValZAVBinary effectivities;
    ZAVListValZAVBinary filters;
    // Passed for the list that a call is not asked for. If the second call were given filters
    // instead, it would empty what the first one had put there.
    ZAVListValZAVBinary none;
    // Has to run before the Append to filters below: it empties the list and would lose the unit
    // filter.
    Require(ZAVCfgIndexerNavServicesRestricted::GetFilteringDataForInstances(line.configurations.bikes, none, filters,
                                                                             0, 1),
            "GetFilteringDataForInstances(bikes)");
    Require(ZAVCfgIndexerNavServicesRestricted::GetFilteringDataForInstances(line.assembly.instances, effectivities,
                                                                             none, 1, 0),
            "GetFilteringDataForInstances(parts)");
    ZAVListValZAVPLMID models;
    ZAVListValZAVBinary rules;
    Require(ZAVCfgIndexerNavServicesRestricted::GetDictionariesRules(0, models, rules), "GetDictionariesRules");

    // The unit of the prototype brings every kind of composition binary into play.
    filters.Append(CompileFilter({{catalogue.model, Units(catalogue.model, 1, 1)}}));

    std::vector<Seed> seeds;
    // One seed holds all effectivities, one part each; two forms and an empty one give a seed of
    // two parts.
    Writer allEffectivities;
    for (const ZAVBinary& form : effectivities) {
        if (!form.IsEmpty()) {
            allEffectivities.Part(form.Bytes());
        }
    }
    seeds.push_back({"effectivities", allEffectivities.Bytes()});

    // Counts the filters that give seeds, not their places in the list. If the second of three
    // were empty, the names would run filter-1 and filter-2, without a gap.
    int number = 0;
    for (const ZAVBinary& filter : filters) {
        if (filter.IsEmpty()) {
            continue;
        }
        ++number;
        Writer withRules;
        withRules.Part(filter.Bytes());
        for (const ZAVBinary& binary : rules) {
            if (!binary.IsEmpty()) {
                withRules.Part(binary.Bytes());
            }
        }
        seeds.push_back({"filter-" + std::to_string(number) + "-with-rules", withRules.Bytes()});

        // Each filter gives a second seed, which holds the filter alone after the composition
        // matrices were applied to it, with no rules beside it.
        ZAVBinary completed;
        Require(ZAVCfgFilteringNavServices::GetSingleton().ApplyAllCompositionMatricesOnFilter(filter, completed),
                "ApplyAllCompositionMatricesOnFilter");
        seeds.push_back({"filter-" + std::to_string(number) + "-completed", Writer().Part(completed.Bytes()).Bytes()});
    }
    return seeds;
}

std::vector<Seed> XmlSeeds()
{
    const sample::ProductLine& line = TheProductLine();
    const sample::Catalogue& catalogue = line.catalogue;
    const sample::Composition& composition = line.composition;
    const std::string model = Id(catalogue.model);
    // The selection is a whole attribute with its leading space, because it lands directly behind
    // the quote that closes the id.
    const auto option = [](const sample::Offered& offered, const sample::Offered& feature, const char* selection) {
        return "<Option id=\"" + Id(offered.id) + "\"><Feature id=\"" + Id(feature.id) + "\"" + selection +
               "/></Option>";
    };
    // Gives only the attributes; the caller writes the element around them, so the same text can
    // serve a From, a To or a Value.
    const auto value = [](const ZAVPLMID& object, const char* place) { return "id=\"" + Id(object) + "\" " + place; };
    const std::string steel = option(catalogue.steel, catalogue.frame, "");
    const std::string lights = option(catalogue.lights, catalogue.equipment, " selection=\"Multiple\"");
    const std::string rack = option(catalogue.rack, catalogue.equipment, " selection=\"Multiple\"");
    const std::string onModel = "<Model id=\"" + model + "\"/>";
    const std::string upTo2025 =
        "<ProductState>" + onModel + "<To " + value(catalogue.state2025, "number=\"2\"") + "/></ProductState>";
    const std::string pilotLine = "<ManufacturingPlan>" + onModel + "<Value " +
                                  value(catalogue.pilotLine, "number=\"1\"") + "/></ManufacturingPlan>";
    const std::string launched = "<Milestone>" + onModel + "<Track id=\"" + Id(catalogue.gates) + "\"/><From " +
                                 value(catalogue.launch, "index=\"1.1\"") + "/></Milestone>";
    // Units and dates have bounds without an id, unlike the states, plan values and milestones
    // above.
    const std::string units = "<Unit>" + onModel + "<From number=\"1\"/><To number=\"500\"/></Unit>";
    const std::string fromJune2025 = "<Date><From date=\"2025-06-01T00:00:00Z\"/></Date>";
    // Ranges over the drivetrain instead of the catalogue's model, to go with the selection on
    // that second model in the last filter.
    const std::string chainDrive = "<ProductState><Model id=\"" + Id(composition.drivetrain) + "\"/><Value " +
                                   value(composition.chainDrive, "index=\"1\"") + "/></ProductState>";

    const auto selection = [](const std::string& attributes, const std::string& expression) {
        return "<Selection" + attributes + ">" + expression + "</Selection>";
    };
    const std::string ofModel = " model=\"" + model + "\"";
    // XmlFilters expects a filter that repeats a pair of domain and model to be refused, so
    // selections within one filter must differ in at least one of them. In the last filter the
    // first two share the default domain but name different models, and the third names the domain
    // Variant.
    return {
        {"steel-up-to-2025", "<Filter>" + selection(ofModel, "<And>" + steel + upTo2025 + "</And>") + "</Filter>"},
        {"lights-or-not-rack", "<Filter view=\"Projected\" mode=\"Inclusive\">" +
                                   selection(ofModel, "<Or>" + lights + "<Not>" + rack + "</Not></Or>") + "</Filter>"},
        {"every-range", "<Filter view=\"Source\">" +
                            selection(ofModel, "<And>" + pilotLine + launched + units + fromJune2025 + "</And>") +
                            "</Filter>"},
        {"two-models-and-domains", "<Filter>" + selection(ofModel, steel) +
                                       selection(" model=\"" + Id(composition.drivetrain) + "\"", chainDrive) +
                                       selection(" domain=\"Variant\"", "<Or>" + rack + "<True/></Or>") + "</Filter>"},
    };
}

} // namespace fuzz
