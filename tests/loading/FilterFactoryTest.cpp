/*
 * Creates the filter factory by name through the platform's dictionary, which can do so only while
 * the module is loaded. The filters it makes, from a configuration or from XML, are compared by
 * their compiled form.
 */
#include "harness/Harness.h"
#include "loading/LoadedModule.h"

#include "core/FilterConfig.h"
#include "runtime/Module.h"

using platform::authoring::FilterReader;

namespace {

constexpr const char* kFactoryName = "ZAVCfgFilterFactory";

/// Holds the interface alone, which must keep the object behind it alive.
ZAVOmxSR<ZAVIPLMFilterConfigFactory> CreateFactory()
{
    ZAVOmxSR<ZAVBaseUnknown> object;
    ZAVOmxSR<ZAVIPLMFilterConfigFactory> factory;
    // Without the module the name is unknown and the result is a null reference, which the tests
    // use to see whether the factory is registered.
    if (SUCCEEDED(ZAVOMDictionary::Create(kFactoryName, Out(object)))) {
        EXPECT_STREQ(object->IsA(), kFactoryName);
        QueryInterface<ZAVIPLMFilterConfigFactory>(*object, IID_ZAVIPLMFilterConfigFactory, Out(factory));
    }
    return factory;
}

} // namespace

TEST(FilterFactory, IsKnownByNameWhileTheModuleIsLoadedAndItsFiltersOutliveIt)
{
    const sample::ProductLine line;
    const long liveBefore = platform::LiveObject::Count();
    EXPECT_FALSE(CreateFactory());
    for (int round = 0; round < 2; ++round) {
        // Declared outside the module's scope, since the filter is used after the unloading.
        ZAVOmxSR<ZAVIPLMFilterConfig> filter;
        {
            const LoadedModule module;
            // Declared after the module, so that the factory is released before the module is
            // closed.
            const auto factory = CreateFactory();
            ASSERT_TRUE(factory);
            ASSERT_EQ(factory->CreateConfigFilter(line.configurations.touring, Out(filter)), S_OK);
        }
        EXPECT_FALSE(CreateFactory());
        EXPECT_THAT(FilterReader(filter->GetCompiledForm()).Selected(line.catalogue.model),
                    ElementsAre(line.catalogue.steel.id.Target().physicalId));
    }
    EXPECT_EQ(platform::LiveObject::Count(), liveBefore);
}

TEST(FilterFactory, CompilesXmlAndGivesNoFilterForMalformedXml)
{
    const LoadedModule module;
    const auto factory = CreateFactory();
    ASSERT_TRUE(factory);
    ZAVOmxSR<ZAVIPLMFilterConfig> filter;

    ASSERT_EQ(factory->CreateConfigFilterFromXML("<Filter><Selection><False/></Selection></Filter>", Out(filter)),
              S_OK);
    // A selection that names no model is compiled under the null identifier.
    EXPECT_EQ(filter->GetCompiledForm(),
              platform::authoring::CompileFilter({{ZAVPLMID_Null, platform::authoring::False()}}));

    // An empty text, a Selection that is not closed, and an element that is not known.
    for (const char* malformed : {"", "<Filter><Selection><False/></Filter>", "<Filter><Maybe/></Filter>"}) {
        EXPECT_EQ(factory->CreateConfigFilterFromXML(malformed, Out(filter)), E_INVALIDARG) << malformed;
        // On the first pass the variable still holds the filter from above, so this also shows
        // that a failure clears an old result.
        EXPECT_FALSE(filter);
    }
}
