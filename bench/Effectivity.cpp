/*
 * Times the fetching and reading of effectivities for a LargeProduct, whose expressions mix
 * product states, options and inheritance. ExpressionQueryOnly runs the query and reads its
 * records without building a cache, which gives a base to hold FetchEffectivityData against.
 * GetEffectivityData fetches one cache up front and measures only the lookups in it.
 * ExpectEffectivity is the checked lookup shared by the last two, and BytesOfCache adds the memory
 * held per instance.
 */
#include "Bench.h"

#include "ZAVCfgFilterableAccess.h"
#include "query/RelatedObjects.h"
#include "sample/Effectivities.h"
#include "system/Out.h"

#include <malloc.h>

using namespace sample;
using platform::Out;
using Access = ZAVCfgFilterableAccess;

namespace {

/// A product of n instances, each with an effectivity of four criteria. Every fifth inherits that of the one before.
struct LargeProduct {
    // Used for the states, each with one feature, and for the options of each feature: 20 states
    // and 20 * 20 = 400 options.
    static constexpr int kChoices = 20;

    explicit LargeProduct(int size)
    {
        using namespace platform::authoring;
        const ZAVPLMID model = AddModel(repository, "Model");
        const ZAVPLMID product = AddReference(repository, "Product");
        AttachModels(repository, product, {model});

        std::vector<Expression> states;
        std::vector<Expression> options;
        for (int i = 1; i <= kChoices; ++i) {
            const ZAVPLMID state = AddProductState(repository, model, Numbered("State ", i), "A", {i, Numbered("", i)});
            states.push_back(Range(model, SeriesKind::ProductState, state, {}));
            const ZAVPLMID feature =
                AddFeature(repository, state, Numbered("Feature ", i), sample::Selection::Single).id;
            for (int j = 1; j <= kChoices; ++j) {
                options.push_back(Option(feature, AddOption(repository, feature, Numbered("Option ", j), j).id, model));
            }
        }

        // Carries the effectivity of the previous instance into the next turn. It is still unset
        // at i = 1, but is first read at i = 5.
        ZAVPLMID effectivity;
        for (int i = 1; i <= size; ++i) {
            const auto option = [&](int stride) {
                // The strides spread the choices over the options, wrapping at 400: instance 1
                // gets options 1, 7 and 13, instance 100 gets 100, 300 and 100.
                return options[static_cast<std::size_t>(i * stride) % options.size()];
            };
            // Instance 10 inherits from instance 9, which has an expression of its own, so
            // inheritance is never more than one step deep.
            const Expression last = i % 5 == 0 ? Inherited(effectivity, model) : option(13);
            const Expression where = states[i % kChoices] && (option(1) || option(7)) && last;
            instances.Append(AddInstance(repository, product, ZAVPLMID_Null, Numbered("Part ", i)));
            // Must follow the building of the expression above, which still needs the previous
            // instance's id in this variable.
            effectivity = AddBareEffectivity(repository, product, instances[i]);
            SetExpression(repository, effectivity, CompileLinked({{CfgDomain_ConfigChange, where}}));
        }
    }

    std::unique_ptr<ZAVCfgExpressionCache> Fetch() const
    {
        // Each call creates a cache that belongs to the caller and is freed with the returned
        // pointer.
        std::unique_ptr<ZAVCfgExpressionCache> cache;
        Expect(Access::FetchEffectivityData(instances, Out(cache), 0) == S_OK, "a cache");
        return cache;
    }

    Repository repository;
    ZAVListValZAVPLMID instances;
};

// Asks for inherited effectivities to be replaced by their criteria, which is why the list of
// inherited ones has to come back empty even for every fifth instance.
void ExpectEffectivity(const ZAVCfgExpressionCache& cache, const ZAVPLMID& instance)
{
    ZAVUnicodeString name;
    ZAVUnicodeString xml;
    ZAVListValZAVPLMID inherited;
    ZAVListValZAVPLMID criteria;
    Access::FilteringCacheStatus sync{};
    const HRESULT status = Access::GetEffectivityData(
        cache, instance, CfgDomain_ConfigChange, CfgEffectivityView_Current, Access::InheritedEffs_SubstituteByCriteria,
        {}, 0, name, xml, inherited, criteria, sync);
    Expect(status == S_OK && !xml.IsEmpty() && inherited.IsEmpty(), "the effectivity with what it inherits");
}

/// Reads the identifier, the attributes that a fetch needs of most records, and the relations. Counts the expressions.
int ReadThrough(const ZAVIPLMRecordRead& record)
{
    ZAVPLMID id;
    record.GetPLMID(id);
    ZAVOmxSR<ZAVIPLMAttributeRead> attributes;
    record.GetAttributeAccess(Out(attributes), nullptr);
    std::unique_ptr<ZAVUnicodeString> name;
    // The name, like the roles below, is read for the cost of reading and then dropped.
    attributes->GetStringValue(A_PLM_ExternalID, Out(name));
    std::unique_ptr<ZAVBinary> expression;
    attributes->GetBinaryValue(A_Y_Expression, Out(expression));

    int count = 0;
    record.SemanticRelationCount(count);
    // Relations are numbered from 1 to count, inclusive.
    for (int position = 1; position <= count; ++position) {
        std::unique_ptr<ZAVPLMSemanticRelationData> relation;
        record.GetSemanticRelation(position, id, Out(relation));
        ZAVUnicodeString role;
        relation->GetRoleID(role);
    }
    // The pointer stays null for a record without an expression, so the sum over all records
    // counts only those that carry one.
    return expression ? 1 : 0;
}

/// What the platform alone takes of a fetch.
void ExpressionQueryOnly(benchmark::State& state)
{
    const LargeProduct product(SizeOf(state));
    for (auto _ : state) {
        ZAVOmxSR<ZAVIPLMCompRecordReadSet> records;
        ZAVCfgRetrieveExpressionRelatedObjects::RunNavigateQueryForPointedObj(product.instances, Out(records), 0);
        int expressions = 0;
        for (ZAVOmxSR<ZAVIPLMRecordRead> record; records->Next(Out(record)) == S_OK;) {
            expressions += ReadThrough(*record);
        }
        Expect(expressions == SizeOf(state), "an expression for each instance");
    }
    ReportPerItem(state, SizeOf(state));
}
BENCHMARK(ExpressionQueryOnly)->Apply(BothSizes);

// Adds the blocks that malloc maps separately, which uordblks leaves out; a large cache could
// otherwise go partly uncounted. As a double, the result can be subtracted without unsigned
// wrap-around.
double BytesInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

double BytesOfCache(const LargeProduct& product)
{
    const double before = BytesInUse();
    const auto cache = product.Fetch();
    // The cache is still alive when the heap is read again, as locals are destroyed after the
    // return value is computed. The difference includes anything else that the fetch leaves
    // allocated.
    return BytesInUse() - before;
}

/// One iteration fetches a cache and frees it. The fetch that is weighed comes first, and so also takes the page faults
/// of a heap that was never used.
void FetchEffectivityData(benchmark::State& state)
{
    const LargeProduct product(SizeOf(state));
    state.counters["bytes_per_item"] = BytesOfCache(product) / SizeOf(state);
    for (auto _ : state) {
        // The temporary cache lives until the end of this statement, so the lookup may refer to
        // it, and its release falls within the measured time. One lookup, of the last instance,
        // checks the fetch without weighing much beside it.
        ExpectEffectivity(*product.Fetch(), product.instances[SizeOf(state)]);
    }
    ReportPerItem(state, SizeOf(state));
}
BENCHMARK(FetchEffectivityData)->Apply(BothSizes);

void GetEffectivityData(benchmark::State& state)
{
    const LargeProduct product(SizeOf(state));
    // Fetched once, outside the loop, so that the iterations measure lookups alone.
    const auto cache = product.Fetch();
    for (auto _ : state) {
        // Each instance is looked up once per iteration, which matches the item count reported
        // below.
        for (const ZAVPLMID& instance : product.instances) {
            ExpectEffectivity(*cache, instance);
        }
    }
    ReportPerItem(state, SizeOf(state));
}
BENCHMARK(GetEffectivityData)->Apply(BothSizes);

} // namespace
