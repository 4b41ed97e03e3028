#include "ZAVCfgProductConfigurationAccess.h"

#include "identity/Switches.h"
#include "support/Query.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgProductConfigurationAccess", "CfgNav");
const bool s_BranchingVar = ZAVCfgInfraServices::GetBranchingVar() != 0;

constexpr Wording kWording = {
    .metadataNull = "ERROR: MetadataService is a NULL pointer.",
    .statementServiceNull = "piStatementService is a NULL pointer.",
    .statementNull = "ERROR: piStatement is a NULL pointer.",
    .criteriaNull = "ERROR: piFilterCriteria is a NULL pointer.",
    .conditionNull = "ERROR: piFilterCondition is a NULL pointer.",
    .resultsNull = "piResults is a NULL pointer.",
};

/// The types on the road from a product configuration up to its model.
struct Road {
    Type configuration;
    Type model;
    Type product;
    Type mainProductRel; ///< only with branching on
    Type productsRel;
    Type configurationRel;
};

Road LookUpRoad(const Operation& op, const ZAVPLMID& productConfiguration)
{
    Road road;
    Types types(op, kWording);
    op.Info("Getting metadata from dictionary");
    types.Metadata();

    op.Info("Get Type of Product Configuration");
    const ZAVPLMTypeId configurationId(AnEntity, entity_ProductConfiguration);
    road.configuration = types.ById(configurationId, "ERROR: pTypeProductConfiguration is a NULL pointer.");
    op.Require(IsKindOf(productConfiguration, configurationId),
               "ERROR: Check if input PLMID is of Product Configuration type FAILED.");

    op.Info("Get Type of Model");
    road.model = types.ById({AnEntity, entity_Model}, "ERROR: pTypeModel is a NULL pointer.");
    op.Info("Get Type of Products");
    road.product = types.ById({AnEntity, entity_Products}, "ERROR: pTypeHardwareProduct is a NULL pointer.");
    if (s_BranchingVar) {
        op.Info("Get Type of Main Product Relation");
        road.mainProductRel = types.ById({ARelation, rel_MainProduct}, "ERROR: pTypeMainProductRel is a NULL pointer.");
    }
    op.Info("Get Type of Products Relation");
    road.productsRel = types.ById({ARelation, rel_Products}, "ERROR: pTypeProductsRel is a NULL pointer.");
    op.Info("Get Type of Product Configuration Relation");
    road.configurationRel =
        types.ById({ARelation, rel_ProductConfiguration}, "ERROR: pTypeProductConfigurationRel is a NULL pointer.");
    return road;
}

void Climb(const Condition& branch, const Road& road, const Type& modelToProduct)
{
    branch.Hop(road.configuration, road.configurationRel, ToEnd)
        .Hop(road.configurationRel, road.product, FromEnd)
        .Hop(road.product, modelToProduct, ToEnd)
        .Hop(modelToProduct, road.model, FromEnd);
}

Records QueryRoad(const Operation& op, const Road& road, const ZAVPLMID& productConfiguration)
{
    op.Info("Create navigate statement");
    const Query query(op, kWording);
    query.Mode(Navigate);

    op.Separator();
    op.Info("Add SELECT CLAUSE");
    query.Select(road.model, A_name, "ERROR: AddSelectCondition for Model FAILED.");
    query.Select(road.product, A_name, "ERROR: AddSelectCondition for Hardware Product FAILED.");
    if (s_BranchingVar) {
        query.Select(road.mainProductRel, A_name, "ERROR: AddSelectCondition for Main Product FAILED.");
    }
    query.Select(road.configurationRel, A_name, "ERROR: AddSelectCondition for Product Configuration rel FAILED.");
    query.Select(road.productsRel, A_name, "ERROR: AddSelectCondition for Products rel FAILED.");

    op.Info("Add Object to treat:");
    op.Value("in_productConfiguration", productConfiguration);
    query.Treat(productConfiguration);

    op.Separator();
    op.Info("Add Where clause");
    const Condition either = query.Where(AnyOf);
    Climb(either.Branch("ERROR: piSubFilterConditionProd is a NULL pointer."), road, road.productsRel);
    query.Hint(road.configuration, {{3, 1}, {2, 1}});
    if (s_BranchingVar) {
        Climb(either.Branch(AllOf, "ERROR: piSubFilterConditionMain is a NULL pointer."), road, road.mainProductRel);
    }

    op.Separator();
    op.Info("Run the Query");
    return query.Run();
}

} // namespace

ZAVCfgProductConfigurationAccess::ZAVCfgProductConfigurationAccess() = default;
ZAVCfgProductConfigurationAccess::~ZAVCfgProductConfigurationAccess() = default;

HRESULT ZAVCfgProductConfigurationAccess::GetModel(const ZAVPLMID& in_productConfiguration,
                                                   ZAVListValZAVPLMID& out_listModels)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgProductConfigurationAccess::GetModel(const class ZAVPLMID &,class ZAVListValZAVPLMID &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const int sizeBefore = out_listModels.Size();
        op.Info("Input parameters:");
        op.Value("in_productConfiguration", in_productConfiguration);
        op.Info("out_listModels size: ", sizeBefore);
        op.Separator();

        Records records = QueryRoad(op, LookUpRoad(op, in_productConfiguration), in_productConfiguration);

        op.Info("Iterate into the query's results");
        const ZAVPLMTypeH modelKind(entity_Model);
        for (const Record& record : records) {
            ZAVPLMID id;
            const HRESULT status = record->GetPLMID(id);
            op.Value("id", id);
            op.Check(status, kWording.idFailed);
            if (IsKindOf(Types(op, kWording).IdOf(id), modelKind)) {
                op.Info("   is a model");
                out_listModels.Append(id);
            } else {
                op.Info("   not a model");
            }
        }

        op.Separator();
        op.Info("Number of model found: ", out_listModels.Size());
        return out_listModels.Size() > sizeBefore ? S_OK : S_FALSE;
    });
}
