#include "Tour.h"

#include "ZAVCfgChangeNavServices.h"
#include "ZAVCfgFilterableAccess.h"
#include "system/Out.h"

#include <iostream>

namespace {

using Access = ZAVCfgFilterableAccess;

struct Written {
    ZAVUnicodeString name;
    ZAVUnicodeString xml;
};

Written Read(const ZAVCfgExpressionCache& cache, const ZAVPLMID& instance, ZAVCfgEffectivityView view)
{
    Written written;
    ZAVListValZAVPLMID inherited;
    ZAVListValZAVPLMID changes;
    Access::FilteringCacheStatus status{};
    Must(Access::GetEffectivityData(cache, instance, CfgDomain_ConfigChange, view, Access::InheritedEffs_Keep,
                                    {Access::Transformation_Simplify}, /*in_exprWithDescription=*/0, written.name,
                                    written.xml, inherited, changes, status));
    return written;
}

std::string NamesOf(const ZAVCfgFilterableEffKind& kind)
{
    const std::pair<bool, const char*> flags[] = {
        {kind.hasVariant, "variant"}, {kind.hasEvolution, "evolution"},      {kind.hasState, "product state"},
        {kind.hasBuild, "unit"},      {kind.hasManuf, "manufacturing plan"}, {kind.hasMilestone, "milestone"},
        {kind.hasChange, "change"}};
    std::string names;
    for (const auto& [isSet, name] : flags) {
        if (isSet) {
            names.append(names.empty() ? "" : ", ").append(name);
        }
    }
    return names;
}

void ShowChange(const sample::ProductLine& line, const ZAVCfgExpressionCache& effectivities)
{
    const ZAVPLMID& change = line.effectivities.discBrakes.id;
    std::unique_ptr<ZAVCfgExpressionCache> applicabilities;
    Must(ZAVCfgChangeNavServices::FetchApplicabilityData({change}, platform::Out(applicabilities)));
    ZAVUnicodeString xml;
    Must(ZAVCfgChangeNavServices::GetApplicabilityData(*applicabilities, change, /*in_withDescription=*/1, xml));
    std::cout << "The change " << line.Names({change}) << ", not yet official, applies to\n  " << xml.View() << '\n';

    for (const ZAVPLMID& brake : {line.assembly.rimBrake, line.assembly.discBrake}) {
        std::cout << line.Names({brake}) << '\n'
                  << "  Current:   " << Read(effectivities, brake, CfgEffectivityView_Current).xml.View() << '\n'
                  << "  Projected: " << Read(effectivities, brake, CfgEffectivityView_Projected).xml.View() << '\n';
    }
}

} // namespace

void ShowEffectivity(const sample::ProductLine& line)
{
    std::cout << "\n== Effectivity ==\n";

    std::unique_ptr<ZAVCfgExpressionCache> cache;
    Must(Access::FetchEffectivityData(line.assembly.instances, platform::Out(cache), /*in_withDescription=*/0));
    for (const ZAVPLMID& instance : line.assembly.instances) {
        ZAVCfgFilterableEffKind kind;
        Must(Access::GetEffectivityKind(*cache, instance, {}, kind, CfgDomain_ConfigChange, CfgEffectivityView_Source));
        if (kind.hasnoEff) {
            std::cout << line.Names({instance}) << " has no effectivity\n";
            continue;
        }
        const Written written = Read(*cache, instance, CfgEffectivityView_Source);
        std::cout << written.name.View() << " (" << NamesOf(kind) << ")\n  " << written.xml.View() << '\n';
    }
    ShowChange(line, *cache);
}
