#include "harness/Sweep.h"

#include "ZAVCfgProductConfigurationAccess.h"

namespace {

using sample::ProductLine;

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
};

} // namespace

SWEEP_ROWS(Navigation, kRows);
