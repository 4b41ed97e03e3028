#include "Tour.h"

#include "ZAVCfgProductConfigurationAccess.h"

#include <iostream>

void ShowNavigation(const sample::ProductLine& line)
{
    std::cout << "== Navigation ==\n";

    ZAVListValZAVPLMID models;
    Must(ZAVCfgProductConfigurationAccess::GetModel(line.catalogue.commuter, models));
    std::cout << "Product configuration " << line.Names({line.catalogue.commuter}) << " belongs to the model "
              << line.Names(models) << '\n';
}
