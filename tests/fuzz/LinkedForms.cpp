/*
 * Turns input bytes into a compiled form whose links name objects of one fetched sample, and
 * checks how the parser takes it. Link reads a date byte, then a count and object bytes for each
 * list, and leaves the rest as the compiled buffer; LinkedSeeds writes that same layout from the
 * sample's own data, so the two must change together. Both parser overloads must agree on the
 * status, and each domain that reads then goes through CheckExpression. The product line and the
 * sample are built once and shared by all inputs.
 */
#include "fuzz/Checks.h"
#include "fuzz/Fuzz.h"
#include "fuzz/Sample.h"

#include "ZAVCfgExpressionCacheImpl.h"
#include "ZAVCfgFilterableAccess.h"
#include "core/BinaryExpression.h"
#include "system/Out.h"

#include <array>
#include <functional>
#include <memory>

namespace fuzz {
namespace {

using Data = PLMCfgBinaryExprData;
using View = PLMCfgExpressionView;

/// The lists of links, in the order in which an input gives them.
constexpr std::array kLists = {&Data::getListCriteriaEeModel, &Data::getListExprCriteria,
                               &Data::getListExprImpactingCriteria, &Data::getListInheritedEffectivity};
// Must keep the order of kLists: seeds are written by that one and read by this one, so a swap in
// one alone would move links to another list.
constexpr std::array kAdders = {&Data::addCriteriaEeModel, &Data::addExprCriteria, &Data::addExprImpactingCriteria,
                                &Data::addInheritedEffectivity};
/// A longer list adds nothing that a shorter one cannot show.
constexpr std::size_t kMostLinks = 64;
constexpr std::uint8_t kLinksDate = 1;

/// The objects of the sample's effectivities, as one fetch gives them, and those effectivities' own compiled data.
struct Sample {
    Sample()
    {
        ZAVCfgExpressionCache* fetched = nullptr;
        Expect(ZAVCfgFilterableAccess::FetchEffectivityData(TheProductLine().assembly.instances, fetched, 1) == S_OK,
               "the sample's effectivities are fetched");
        // From here the cache owns what was fetched; the pointers gathered below are borrowed and
        // rely on it staying alive.
        cache.reset(fetched);
        const ZAVCfgExpressionCacheImpl& impl = *cache->m_pImpl;
        impl.m_pExpressionContext->GetDate(date);

        // Drops repeats, so that an object linked from several lists keeps one index, that of its
        // first sighting.
        platform::HashSet<const PLMCfgInObject*> pooled;
        const auto pool = [&](PLMCfgInObject* object) {
            if (pooled.Insert(object)) {
                objects.push_back(object);
            }
        };
        for (const auto& stored : impl.m_setExpressionData) {
            data.push_back(stored.get());
            for (const auto list : kLists) {
                for (PLMCfgInObject* object : (*stored.*list)()) {
                    pool(object);
                }
            }
        }
        for (const auto& entry : impl.m_mapGuid2Object) {
            // Compiled data enters the pool only where a list links to it, not through this map.
            if (platform::Cast<Data>(entry.value) == nullptr) {
                pool(entry.value);
            }
        }
        // Link divides by the pool's size, so it must not be 0; past 256, LinkedSeeds would cut an
        // index down to a byte that names another object.
        Expect(!objects.empty() && objects.size() <= 256, "a byte names each object of the sample");
    }

    // Gives objects.size() for an object outside the pool; those in the lists of data were all
    // pooled by the constructor.
    std::size_t IndexOf(const PLMCfgInObject* object) const
    {
        return static_cast<std::size_t>(std::find(objects.begin(), objects.end(), object) - objects.begin());
    }

    std::unique_ptr<ZAVCfgExpressionCache> cache;
    const PLMCfgEeDateVar* date = nullptr;
    /// Anything that a link may name, whether it belongs there or not.
    std::vector<PLMCfgInObject*> objects;
    std::vector<const Data*> data;
};

/// Built at the first input, and kept as the product line is.
const Sample& TheSample()
{
    // Never deleted, so the borrowed pointers hold until the process ends.
    static const Sample* const sample = new Sample;
    return *sample;
}

std::unique_ptr<Data> Link(Reader& reader)
{
    const Sample& sample = TheSample();
    auto data = std::make_unique<Data>();
    if ((reader.Byte() & kLinksDate) != 0) {
        data->addVolatileCriteria(sample.date);
    }
    for (const auto add : kAdders) {
        // A larger count is cut, not refused: of 100 announced links 64 are read, and the bytes
        // after them count as the next list's. In a pool of 10 objects, byte 23 names object 3.
        const std::size_t count = std::min(reader.Number(), kMostLinks);
        for (std::size_t link = 0; link < count; ++link) {
            ((*data).*add)(sample.objects[reader.Byte() % sample.objects.size()]);
        }
    }
    // Must come last, as it takes all the bytes that the links left.
    data->m_pCompiledBuffer = std::make_unique<PLMCfgBioBuffer>(Text(reader.Rest()));
    return data;
}

/// Writes the expression, then brings copies of it to each mode of inherited effectivities and each view, and
/// rewrites them.
void CheckExpression(const PLMCfgEeExpression& expression, const PLMCfgXMLV2IModelerContext& context)
{
    Xml(expression, context, true, true);
    for (const auto mode :
         {&PLMCfgEeExpression::substituteReferencedEffsByCriteria, &PLMCfgEeExpression::deleteInheritedCriteria}) {
        for (const View view : {View::Source, View::Current, View::Projected}) {
            // Each of the six pairs of mode and view starts afresh from the formula, so no pair
            // sees another's changes.
            PLMCfgEeEffectivityExpression copy(expression.getGlobalCriteria());
            // The view step works on what the mode left, and still runs where the mode was
            // refused.
            for (const auto& step : std::initializer_list<std::function<HRESULT()>>{
                     [&] { return (copy.*mode)(); }, [&] { return copy.transformToView(view, {}); }}) {
                // Held by value, since the step may change the formula inside the copy.
                const platform::Formula before = copy.getGlobalCriteria();
                const HRESULT status = step();
                Expect(status == S_OK || status == E_FAIL, "an expression is transformed or refused");
                if (FAILED(status)) {
                    ExpectUnchanged(copy, before, "a refused transformation changes nothing");
                }
            }
            Xml(copy, context, true);
            CheckRewriting(copy);
            Xml(copy, context, true);
        }
    }
}

} // namespace

const sample::ProductLine& TheProductLine()
{
    static const sample::ProductLine* const line = new sample::ProductLine;
    return *line;
}

bool LinkedForms(Bytes input)
{
    Reader reader(input);
    const std::unique_ptr<Data> data = Link(reader);

    std::unique_ptr<PLMCfgDomainExpressions> stored;
    const HRESULT status = PLMCfgBinaryExprParser::Read(*data, platform::Out(stored));
    Expect(status == S_OK || status == E_UNABLE_TO_READ_COMPILED_FORM, "a linked form is read or refused");
    Expect((status == S_OK) == (stored != nullptr), "a form that reads gives its domains, and a refused one none");

    std::unique_ptr<PLMCfgDomainExpressions> all;
    auto decoupling = PLMCfgBinaryExprParser::NoConfigChange;
    // Compared before the early return, so that refused forms are also checked in both readers.
    Expect(PLMCfgBinaryExprParser::Read(*data, platform::Out(all), decoupling) == status,
           "both readers take the same forms");
    if (status != S_OK) {
        return false;
    }
    for (const auto& entry : *stored) {
        Expect(all->ContainsKey(entry.key), "the domains that follow from those stored add to them");
        CheckExpression(*entry.value, *TheSample().cache->m_pImpl);
    }
    return true;
}

std::vector<Seed> LinkedSeeds()
{
    const Sample& sample = TheSample();
    std::vector<Seed> seeds;
    for (const Data* data : sample.data) {
        Writer input;
        input.Byte(data->getVolatileCriteria() != nullptr ? kLinksDate : 0);
        for (const auto list : kLists) {
            input.Number(static_cast<std::size_t>((data->*list)().GetLength()));
            for (const PLMCfgInObject* object : (data->*list)()) {
                input.Byte(static_cast<std::uint8_t>(sample.IndexOf(object)));
            }
        }
        // Data without a buffer gives an empty tail, which Link reads back as a buffer of empty
        // text rather than none.
        input.Append(data->m_pCompiledBuffer ? data->m_pCompiledBuffer->Bytes() : std::string_view());
        seeds.push_back({"sample-" + std::to_string(seeds.size() + 1), input.Bytes()});
    }
    return seeds;
}

} // namespace fuzz
