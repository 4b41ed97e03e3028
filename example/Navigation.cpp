#include "Tour.h"

#include "ZAVCfgConfigurationNavServices.h"
#include "ZAVCfgConfiguredEntityAccess.h"
#include "ZAVCfgProductConfigurationAccess.h"

#include <iostream>

namespace {

void ShowUsers(const sample::ProductLine& line, const ZAVPLMID& configuration)
{
    ZAVListValZAVPLMID instances;
    ZAVListValZAVUnicodeString instanceLabels;
    ZAVListValZAVPLMID ports;
    ZAVListValZAVUnicodeString portLabels;
    const HRESULT status = Must(ZAVCfgConfigurationNavServices::GetConfigurationUsages(
        configuration, instances, instanceLabels, ports, portLabels));

    std::cout << "  " << line.Names({configuration}) << (status == S_OK ? " is used by\n" : " is not used\n");
    for (const ZAVUnicodeString& label : instanceLabels) {
        std::cout << "    the instance " << label.View() << '\n';
    }
    for (const ZAVUnicodeString& label : portLabels) {
        std::cout << "    the port or connection " << label.View() << '\n';
    }
}

void ShowConfigurations(const sample::ProductLine& line, const ZAVPLMID& entity)
{
    ZAVListValZAVPLMID configurations;
    ZAVListPtrZAVListOfZAVUnicodeString values;
    const HRESULT status = ZAVCfgConfiguredEntityAccess::GetConfigurations(entity, {}, configurations, values);
    for (const ZAVListValZAVUnicodeString* list : values) {
        delete list;
    }
    Must(status);

    std::cout << line.Names({entity}) << " has the configurations " << line.Names(configurations) << '\n';
    for (const ZAVPLMID& configuration : configurations) {
        ShowUsers(line, configuration);
    }
}

} // namespace

void ShowNavigation(const sample::ProductLine& line)
{
    std::cout << "== Navigation ==\n";
    ShowConfigurations(line, line.assembly.bike);

    ZAVListValZAVPLMID models;
    Must(ZAVCfgProductConfigurationAccess::GetModel(line.catalogue.commuter, models));
    std::cout << "Product configuration " << line.Names({line.catalogue.commuter}) << " belongs to the model "
              << line.Names(models) << '\n';
}
