#include "Tour.h"

#include "ZAVCfgModelServices.h"
#include "ZAVCfgRetrieveModelContentFromEntity.h"
#include "system/Out.h"

#include <iostream>

namespace {

using Retrieve = ZAVCfgRetrieveModelContentFromEntity;

void ShowByKind(const sample::ProductLine& line, const ZAVListValZAVPLMID& objects)
{
    const ZAVPLMTypeH entity(PLMType_CoreEntity);
    platform::HashMap<ZAVUnicodeString, ZAVListValZAVPLMID> byKind;
    for (const ZAVPLMID& object : objects) {
        const ZAVPLMTypeDescriptor type(object);
        if (type.IsKindOf(entity) == S_OK) {
            byKind[type.GetTypeName().ConvertToChar()].Append(object);
        }
    }
    for (const auto& [kind, ofKind] : byKind) {
        std::cout << "  " << kind.View() << ": " << line.Names(ofKind) << '\n';
    }
}

} // namespace

void ShowContent(const sample::ProductLine& line)
{
    std::cout << "\n== Model content ==\n";
    const ZAVPLMID& model = line.catalogue.model;

    ZAVRawCollint options;
    Must(ZAVCfgModelServices::GetModelCriteria(model, options));
    options.Append({IncludeDates, IncludeRules, IncludeImages});

    ZAVOmxSR<ZAVIPLMCompRecordReadSet> records;
    Must(Retrieve::RunNavigateFromModel(model, options, platform::Out(records)));
    ZAVListValZAVPLMID objects;
    ZAVListValZAVPLMID attachedModels;
    Must(Retrieve::ExtractAllIDsWithPointedDictionaries(*records, objects, attachedModels));
    std::cout << "One query brings " << objects.Size() << " objects and relations:\n";
    ShowByKind(line, objects);

    std::map<PLMCfgInString, std::vector<PLMCfgInString>> filters;
    Must(ZAVCfgModelServices::GetFilters({model}, filters));
    for (const auto& [key, texts] : filters) {
        std::cout << "Frozen filters: model version \"" << texts[0].View() << "\", manufacturing plan \""
                  << texts[1].View() << "\", unit \"" << texts[2].View() << "\"\n";
    }
}
