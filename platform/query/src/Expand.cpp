/*
 * Runs an expand query and tells its result to the caller's handler as a series of events. A
 * filter from CreateExpandFilter carries the plan; Expand reads it back, works out the paths on
 * the current store and passes them to a Teller. The Teller frames them as result, blocks, paths
 * and records, with a start and an end event around each level but the records.
 */
#include "query/Services.h"
#include "query/src/Answers.h"
#include "query/src/Builders.h"
#include "query/src/Engine.h"
#include "system/src/Checkpoint.h"

namespace platform {
namespace {

/// Tells a handler one result, and nothing more once the handler has failed.
class Teller {
public:
    Teller(ZAVIPLMExpandResultHandler& handler, SharedSource source) : m_handler(handler), m_source(std::move(source))
    {}

    HRESULT TellResult(const std::vector<Paths>& blocks)
    {
        int pathCount = 0;
        Tell(&Handler::StartResult, static_cast<int>(blocks.size()));
        for (const Paths& block : blocks) {
            TellBlock(block);
            pathCount += static_cast<int>(block.size());
        }
        // The report goes out after the last block and before EndResult, and only if there is one.
        const ZAVOmxSR<ZAVIPLMError> report(NewReport(m_source->store->Report()));
        if (report) {
            Tell(&Handler::GlobalReport, report.get());
        }
        Tell(&Handler::EndResult, pathCount);
        // A failure of the handler takes precedence. Without one, a report still makes the call
        // return E_FAIL, although the handler has been told all blocks.
        return m_failure.value_or(report ? E_FAIL : S_OK);
    }

private:
    using Handler = ZAVIPLMExpandResultHandler;

    void TellBlock(const Paths& block)
    {
        Tell(&Handler::StartBlock);
        for (const auto& path : block) {
            Tell(&Handler::StartPath, static_cast<int>(path.size()));
            for (const Object* object : path) {
                const ZAVOmxSR<ZAVIPLMRecordRead> record(NewRecord(m_source, *object));
                // The flag marks the end of a path: for A, B, C the handler gets false, false,
                // true.
                Tell(&Handler::Record, record.get(), object == path.back());
            }
            Tell(&Handler::EndPath);
        }
        Tell(&Handler::EndBlock, static_cast<int>(block.size()));
    }

    template <class Event, class... Arguments>
    void Tell(Event event, Arguments... arguments)
    {
        if (m_failure) {
            return;
        }
        // Only failure codes stop the telling. A handler that returns S_FALSE goes on receiving
        // events.
        if (const HRESULT status = (m_handler.*event)(arguments...); FAILED(status)) {
            m_failure = status;
        }
    }

    Handler& m_handler;
    SharedSource m_source;
    std::optional<HRESULT> m_failure;
};

class ExpandService final : public ZAVIPLMCompExpandService {
public:
    HRESULT CreateExpandFilter(ZAVIPLMCompQueryFilter*& filter) const override
    {
        if (const auto fault = Checkpoint(filter, "CreateExpandFilter")) {
            return *fault;
        }
        filter = NewQueryFilter(std::make_shared<Plan>());
        return S_OK;
    }

    HRESULT Expand(const ZAVIPLMCompQueryFilter* filter, ZAVIPLMExpandResultHandler* handler) const override
    {
        if (const auto fault = Checkpoint("Expand")) {
            return *fault;
        }
        const Plan* plan = PlanOf(filter);
        // The null test of the plan must come before IsComplete, which takes a reference.
        if (plan == nullptr || handler == nullptr || !IsComplete(*plan)) {
            return E_INVALIDARG;
        }
        // The same store serves the search, the records and the report, so the objects on the
        // paths match what the records are read from.
        const auto source = std::make_shared<const Source>(Source{Store::Current(), plan->selection});
        // The qualification is needed because this method's own name hides the free function that
        // finds the paths.
        return Teller(*handler, source).TellResult(platform::Expand(*plan, *source->store));
    }
};

} // namespace
} // namespace platform

ZAVMetaClass* ZAVIPLMExpandResultHandler::MetaObject()
{
    static ZAVMetaClass* const metaClass =
        ZAVMetaClass::OfInterface(IID_ZAVIPLMExpandResultHandler, "ZAVIPLMExpandResultHandler", "Platform");
    return metaClass;
}

HRESULT ZAVPLMComponentServices::GetExpandService(ZAVIPLMCompExpandService*& service)
{
    return platform::HandOut<platform::ExpandService>(service, "GetExpandService");
}
