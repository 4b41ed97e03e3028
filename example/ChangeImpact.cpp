#include "Tour.h"

#include "ZAVCfgChangeNavServices.h"
#include "ZAVCfgFilterableAccess.h"

#include <iostream>

namespace {

/// The instances that some configuration fits together with the reference.
ZAVListValZAVPLMID FittedWith(const ZAVPLMID& reference, const ZAVListValZAVPLMID& instances,
                              ZAVCfgEffectivityView view)
{
    ZAVRawCollint intersects;
    Must(ZAVCfgFilterableAccess::CompareEffectivity(ZAVCfgFilterableAccess::ComparisonTest_Intersect, reference,
                                                    instances, intersects, view, view));
    ZAVListValZAVPLMID fitted;
    for (int position = 1; position <= instances.Size(); ++position) {
        if (intersects[position] != 0) {
            fitted.Append(instances[position]);
        }
    }
    return fitted;
}

} // namespace

void ShowChangeImpact(const sample::ProductLine& line)
{
    std::cout << "\n== Change impact ==\n";

    const ZAVPLMID& change = line.effectivities.discBrakes.id;
    ZAVListValZAVPLMID impacted;
    Must(ZAVCfgChangeNavServices::GetFilterablesImpactedByChange(change, impacted));
    std::cout << "The change " << line.Names({change}) << " impacts " << line.Names(impacted) << '\n';

    for (const ZAVPLMID& frame : {line.assembly.steelFrame, line.assembly.alloyFrame}) {
        std::cout << "Once it is published, " << line.Names({frame}) << " can be fitted with "
                  << line.Names(FittedWith(frame, impacted, CfgEffectivityView_Projected)) << '\n';
    }
}
