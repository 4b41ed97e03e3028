#include "fuzz/Checks.h"
#include "fuzz/Fuzz.h"

#include "core/FilterConfig.h"
#include "system/Out.h"

#include <memory>

namespace fuzz {

bool XmlFilters(Bytes input)
{
    const std::string xml(reinterpret_cast<const char*>(input.data()), input.size());
    ZAVOmxSR<ZAVIPLMFilterConfig> config;
    const HRESULT status = ZAVCfgXMLFilterParser::Read(ZAVUnicodeString(xml), platform::Out(config));
    Expect(status == S_OK || status == E_INVALIDARG || status == E_FAIL, "the XML of a filter is read or refused");
    Expect((status == S_OK) == (config.get() != nullptr), "a filter that reads is given, and a refused one is not");
    if (status != S_OK) {
        return false;
    }

    // What the parser compiled, the compiled form's reader takes.
    std::unique_ptr<PLMCfgInObject> object;
    Expect(PLMCfgCompiledBinaryParser::Read(PLMCfgBioBuffer(config->GetCompiledForm().Bytes()),
                                            platform::Out(object)) == S_OK,
           "the compiled form of an XML filter reads");
    auto* filter = platform::Cast<PLMCfgFltFilter>(object.get());
    Expect(filter != nullptr, "the compiled form of an XML filter reads as a filter");
    for (const auto& domain : filter->getDomains()) {
        Expect(config->GetXMLExpression(domain.key).View() == xml, "each domain of the filter gives the XML");
    }
    CheckFilter(*filter, {});
    return true;
}

} // namespace fuzz
