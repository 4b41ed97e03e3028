#include "query/Services.h"

#include "identity/host/Dictionary.h"
#include "query/src/Answers.h"
#include "query/src/Builders.h"
#include "query/src/Engine.h"
#include "query/src/Errors.h"
#include "system/src/Checkpoint.h"

namespace platform {
namespace {

class MetaDataService final : public ZAVIPLMCompMetaDataService {
public:
    HRESULT GetPLMTypeFromTypeId(const ZAVPLMTypeId& id, ZAVPLMType*& type) const override
    {
        const TypeInfo* info = id.Info();
        if (const auto fault = Checkpoint(type, "GetPLMTypeFromTypeId", info != nullptr ? info->name.c_str() : "")) {
            return *fault;
        }
        if (!Dictionary::Get().Offers(info)) {
            return S_FALSE;
        }
        type = new ZAVPLMType(*info);
        return S_OK;
    }
};

class Statement final : public ZAVIPLMCompStatement {
public:
    explicit Statement(const char* name) { m_plan->name = name != nullptr ? name : ""; }

    HRESULT GetQueryFilter(ZAVIPLMCompQueryFilter*& filter, int /*flags*/) override
    {
        if (const auto fault = Checkpoint(filter, "GetQueryFilter")) {
            return *fault;
        }
        filter = NewQueryFilter(m_plan);
        return S_OK;
    }

    HRESULT Query(ZAVIPLMCompRecordReadSet*& records) override
    {
        ClearErrors();
        if (const auto fault = Checkpoint(records, "Query")) {
            return FAILED(*fault) ? Refuse(*fault, "The repository did not answer.") : *fault;
        }
        if (!IsComplete(*m_plan)) {
            return Refuse(E_INVALIDARG, "An attribute test needs exactly one value.");
        }
        const auto store = Store::Current();
        records = NewRecordSet(store, Evaluate(*m_plan, *store), m_plan->selection);
        return S_OK;
    }

private:
    static HRESULT Refuse(HRESULT status, const char* diagnostic)
    {
        PushError({"QueryFailed", "The query failed.", diagnostic});
        return status;
    }

    std::shared_ptr<Plan> m_plan = std::make_shared<Plan>();
};

class StatementService final : public ZAVIPLMCompStatementService {
public:
    HRESULT CreateStatement(const char* name, ZAVIPLMCompStatement*& statement) const override
    {
        return HandOut<Statement>(statement, "CreateStatement", name);
    }
};

} // namespace
} // namespace platform

HRESULT ZAVPLMComponentServices::GetMetaDataService(ZAVIPLMCompMetaDataService*& service)
{
    return platform::HandOut<platform::MetaDataService>(service, "GetMetaDataService");
}

HRESULT ZAVPLMComponentServices::GetStatementService(ZAVIPLMCompStatementService*& service)
{
    return platform::HandOut<platform::StatementService>(service, "GetStatementService");
}

HRESULT ZAVPLMComponentServices::GetPLMErrorStack(ZAVIPLMErrorStack*& stack)
{
    if (const auto fault = platform::Checkpoint(stack, "GetPLMErrorStack")) {
        return *fault;
    }
    stack = platform::NewErrorStack();
    return S_OK;
}
