/*
 * Answers two questions about configurations: which instances, ports and connections use one, and
 * which references a configuration or product configuration leads to. For the first, the list
 * overload of GetConfigurationUsages calls the record-set overload, sorts the records into two
 * sets, asks GetMaskAttributesValues about all users at once and matches the texts back by
 * physical identifier. GetConfiguredEntities and GetConfiguredEntity each run one query and read
 * the wanted attributes from its records. The methods share only the trace and a switch read once
 * at load time.
 */
#include "ZAVCfgConfigurationNavServices.h"

#include "PLMCfgPLMID.h"
#include "core/Containers.h"
#include "identity/Switches.h"
#include "support/Query.h"

using namespace support;

namespace {

PLMCfgInTraceClass s_trace("ZAVCfgConfigurationNavServices", "CfgNav");
// Read during static initialisation, so a later change of the switch doesn't reach the running
// process. It decides in QueryConfiguredEntities whether main products count.
const bool s_BranchingVar = ZAVCfgInfraServices::GetBranchingVar() != 0;

// Fails with E_INVALIDARG, so callers run it before their query.
void RequireConfiguration(const Operation& op, const ZAVPLMID& object)
{
    if (!IsKindOf(object, ZAVPLMTypeId_WKMCfgConfiguration)) {
        op.Fail(E_INVALIDARG, "UNEXPECTED: Invalid type of in_configuration for input Query.");
    }
}

// The users of a configuration

constexpr Wording kUsageWording = {.anyNull = "ERROR: NULL pointer", .recordNull = "ERROR: NULL pointer"};

// Sets, because several records can lead to one object, for example two instance configurations of
// one instance.
struct Users {
    PLMCfgInSetVal<PLMCfgPLMID> instances;
    PLMCfgInSetVal<PLMCfgPLMID> portsAndConnections;
};

/// An instance configuration points at its instance and at its configuration, in either order.
ZAVPLMID InstanceOf(const Operation& op, const Record& instanceConfiguration)
{
    // Takes the first target that isn't a configuration. If position 1 holds the configuration,
    // the loop goes on to position 2; if both hold configurations, the operation fails after the
    // loop. An empty target fails at once, before its kind is asked.
    for (const int position : {1, 2}) {
        ZAVPLMID target = instanceConfiguration.Relation(position).target;
        op.Require(target.Size() != 0, "ERROR: NULL PLMID.");
        if (!IsKindOf(target, ZAVPLMTypeId_WKMCfgConfiguration)) {
            return target;
        }
    }
    op.Fail(E_FAIL, "ERROR: UNEXPECTED pointed object.");
}

// Files the object to show to the caller, which isn't always the record's own: an instance
// configuration stands for its instance, while a port or connection stands for itself. Records of
// other kinds are passed over.
Users CollectUsers(const Operation& op, const ZAVPLMID& configuration, const ZAVIPLMCompRecordReadSet& set)
{
    const Types types(op, kUsageWording);
    Users users;
    for (const Record& record : Records(op, kUsageWording, set)) {
        const ZAVPLMID id = record.Id();
        const ZAVPLMTypeId type = types.IdOf(id);
        // The order of the tests matters: ports and connections come last, so an instance
        // configuration or a configuration that also counts as a connection is still taken by its
        // own branch.
        if (IsKindOf(type, ZAVPLMTypeId_WKMCfgInstanceConfiguration)) {
            users.instances.Put(PLMCfgPLMID(InstanceOf(op, record)));
        } else if (IsKindOf(type, ZAVPLMTypeId_WKMCfgConfiguration)) {
            // The queried configuration may come back among the records. It isn't filed as a user,
            // and a different configuration here fails the operation.
            unsigned char isSame = 0;
            op.Check(ZAVPLMID::IsEqual(id, ZAVPLMID(configuration.Target()), isSame), "ERROR: IsEqual FAILED.");
            op.Require(isSame, "UNEXPECTED: should be the same object.");
        } else if (IsKindOf(type, ZAVPLMTypeId_PLMPort) || IsKindOf(type, ZAVPLMTypeId_PLMConnection)) {
            users.portsAndConnections.Put(PLMCfgPLMID(id));
        }
    }
    return users;
}

void RequireExchangeable(const Operation& op, const ZAVPLMID& object, Here here = {})
{
    // Imports into a temporary that is thrown away; only the status counts, as a test that the
    // identifier can be converted.
    op.Check(ZAVPLMIdentifier().ImportFromPLMID(object), {"ERROR: ImportFromPLMID FAILED.", here});
}

/// Objects and their labels, in step, in a caller's two lists, which it empties first.
class LabelledList {
public:
    // Keeps references to the operation and to both lists, so it must not outlive them. Since the
    // lists are emptied here, a call that fails later doesn't leave old entries behind.
    LabelledList(const Operation& op, ZAVListValZAVPLMID& objects, ZAVListValZAVUnicodeString& labels)
        : m_op(op), m_objects(objects), m_labels(labels)
    {
        m_objects.RemoveAll();
        m_labels.RemoveAll();
    }

    /// With empty labels.
    void Fill(const PLMCfgInSetVal<PLMCfgPLMID>& objects)
    {
        for (const auto& object : objects) {
            RequireExchangeable(m_op, object->Id());
            m_objects.Append(object->Id());
            m_labels.Append(ZAVUnicodeString());
            // Positions count from 1, so the size just after the append is the new element's
            // position: the first object gets 1, the second 2. Both lists grow together, so one
            // position serves both.
            m_positions[object->Id().Target().physicalId].push_back(m_objects.Size());
        }
    }

    /// Labels the object and each of its occurrences; false when none of them is listed.
    bool Label(const ZAVPLMID& object, const ZAVUnicodeString& label) const
    {
        // The method can be const although it writes, because the labels belong to the caller and
        // are reached through a reference. The lookup by physical identifier lets one record label
        // several entries for the same object.
        const std::vector<int>* positions = m_positions.Find(object.Target().physicalId);
        if (positions == nullptr) {
            return false;
        }
        for (const int position : *positions) {
            m_labels[position] = label;
        }
        return true;
    }

private:
    const Operation& m_op;
    ZAVListValZAVPLMID& m_objects;
    ZAVListValZAVUnicodeString& m_labels;
    ZAVOmxOHMap<platform::PhysicalId, std::vector<int>> m_positions;
};

// Their labels

using Mask = ZAVTqnPLMTypeAttrServices::PLMMaskCriteria;

constexpr Wording kLabelWording = {
    .anyNull = "ERROR: NULL pointer",
    .metadataNull = "GetMetaDataService() returned NULL pointer.",
    .recordNull = "ERROR: NULL pointer",
    .idTypeFailed = "ERROR: GetTypeId FAILED.",
    .identificatorFailed = "ERROR: ZAVPLMID::GetAdpIdentificatorFromPLMID FAILED.",
    .identificatorNull =
        "ZAVPLMID::GetAdpIdentificatorFromPLMID(currentPLMID, pcurrentAdpPLMIdentificator) returned NULL pointer.",
    .readerFailed = "ERROR: GetAttributeAccess failed",
    .readerNull = "ERROR: piAttrRead is a null pointer",
    .textFailed = "ERROR: GetStringValue failed",
};

constexpr auto kLabelledTypeNull = "GetPLMTypeFromTypeId() returned NULL pointer.";

// The mask picks the attributes: Summary for the query in GetMaskAttributesValues, Identifying for
// the labels in FillLabels.
ZAVListValZAVAttributeInfos AttributesOf(const Operation& op, const ZAVIAdpPLMIdentificator_var& object, Mask mask)
{
    ZAVListValZAVAttributeInfos attributes;
    op.Check(ZAVTqnPLMNavPublicServices::ListFilteredAttributesFromMaskAndPLMIdentificator(object, mask, attributes),
             "ERROR: ZAVTqnPLMNavServices::ListAttributesFromPLMIdentificator FAILED.");
    return attributes;
}

ZAVUnicodeString ReadLabel(const Operation& op, const Record& record, const ZAVListValZAVAttributeInfos& identifying)
{
    const Attributes attributes = record.ReadAttributes();
    ZAVUnicodeString label;
    // Texts are joined in list order without a separator: "AB" and "12" give "AB12". An empty
    // attribute list gives an empty label.
    for (const ZAVAttributeInfos& attribute : identifying) {
        op.Require(!attribute.Name().IsEmpty(), "ERROR: Attr_name cannot be empty");
        label.Append(attributes.TextOrEmpty(attribute.Name()));
    }
    op.Value("valueIdentifierSet", label);
    return label;
}

void FillLabels(const Operation& op, const ZAVIPLMCompRecordReadSet& set, const LabelledList& instances,
                const LabelledList& portsAndConnections)
{
    Types types(op, kLabelWording);
    // The result is dropped; the call makes a missing metadata service fail before a record is
    // read.
    types.Metadata();
    for (const Record& record : Records(op, kLabelWording, set)) {
        const ZAVPLMID id = record.Id();
        // Called for its check alone: a type that can't be found fails the operation.
        types.ById(types.IdOf(id), kLabelledTypeNull);
        const auto label = ReadLabel(op, record, AttributesOf(op, types.Identificator(id), Mask::Identifying));
        RequireExchangeable(op, id);
        // The second list is tried only when the first doesn't know the object. One that neither
        // knows fails the operation, since the query was made from these two lists.
        op.Require(instances.Label(id, label) || portsAndConnections.Label(id, label), "UNEXPECTED case!");
    }
}

// The configured entities

constexpr Wording kEntityWording = {.statementServiceNull = "piStatementService is a NULL pointer."};

constexpr Wording kEntitiesWording = {
    .statementServiceNull = kEntityWording.statementServiceNull,
    .recordNull = "ERROR: piRecRead is a null pointer",
};

/// Only a selected type has records, so a request without attributes selects one all the same.
void SelectReferences(const Query& query, const Type& reference, const ZAVListValZAVString& attributes)
{
    query.SelectEach(reference, attributes.IsEmpty() ? ZAVListValZAVString{A_PLM_ExternalID} : attributes);
}

/// Null when the dictionary lacks the type; a failing lookup fails the operation.
Type TypeIfAny(const Operation& op, Types& types, const ZAVPLMTypeId& id)
{
    Type type;
    op.Check(types.Metadata().GetPLMTypeFromTypeId(id, Out(type)), kEntitiesWording.typeByIdFailed);
    return type;
}

/// The types on the way from a product configuration down to the references; null where the dictionary lacks one.
struct EntityRoad {
    Type reference;
    Type context;
    Type model;
    Type product;
    Type productsRel;
    Type mainProductRel; ///< only with branching on
    Type configuration;
    Type configurationRel;

    // `reference` and `context` aren't tested because a null there has already failed the
    // operation at its lookup, nor is `mainProductRel`, without which the road still works through
    // `productsRel`.
    bool IsComplete() const { return model && product && productsRel && configuration && configurationRel; }

    /// From the product configuration through one relation of the model to its product, and on to the references.
    void Descend(const Condition& condition, const Type& modelToProduct) const
    {
        // Both relations are climbed from their to end to their from end: configuration to
        // product, then product to model. The context that points at the model as its attached
        // model then leads to the reference at its own from end.
        condition.Hop(configuration, configurationRel, ToEnd)
            .Hop(configurationRel, product, FromEnd)
            .Hop(product, modelToProduct, ToEnd)
            .Hop(modelToProduct, model, FromEnd)
            .Hop(model, context, PointedAtBy, {SR_Category_AttachedModel, SR_Role_AttachedModel})
            .Hop(context, reference, FromEnd);
    }
};

Records QueryConfiguredEntities(const Operation& op, Types& types, const ZAVPLMID& productConfiguration,
                                const ZAVListValZAVString& attributes)
{
    EntityRoad road;
    // The first two lookups carry a message for null and fail on it; the others may leave a null
    // type, which IsComplete judges.
    road.reference = types.Core(PLMCoreReferenceName, "NULL pointer");
    road.context = types.ById({WKMCfgContextName, PLMConnectionName}, "ERROR: pTypeContext is a NULL pointer.");
    road.model = TypeIfAny(op, types, {AnEntity, entity_Model});
    road.product = TypeIfAny(op, types, {AnEntity, entity_Products});
    road.productsRel = TypeIfAny(op, types, {ARelation, rel_Products});
    // With branching off the type stays null, which below chooses the single road.
    if (s_BranchingVar) {
        road.mainProductRel = TypeIfAny(op, types, {ARelation, rel_MainProduct});
    }
    road.configuration = TypeIfAny(op, types, {AnEntity, entity_ProductConfiguration});
    road.configurationRel = TypeIfAny(op, types, {ARelation, rel_ProductConfiguration});

    const Query query(op, kEntitiesWording);
    query.Mode(Navigate);
    SelectReferences(query, road.reference, attributes);
    const Condition root = query.Treat(productConfiguration).Where();
    // On an incomplete road the query still runs, but with no hop to follow.
    if (road.IsComplete()) {
        // Selecting these types can bring their records as well, which is why
        // GetConfiguredEntities keeps only references.
        for (const Type& onTheWay : {road.context, road.model, road.product, road.productsRel, road.configurationRel}) {
            query.Select(onTheWay, A_name);
        }
        if (!road.mainProductRel) {
            road.Descend(root, road.productsRel);
        } else {
            // A model's main product counts as one of its products.
            query.Select(road.mainProductRel, A_name);
            // Each branch spells out the whole road, and AnyOf lets either do: a model that has
            // the product only as its main product is found through the second.
            root.Combine(AnyOf);
            road.Descend(root.Branch(), road.productsRel);
            road.Descend(root.Branch(), road.mainProductRel);
        }
    }
    return query.Run();
}

} // namespace

HRESULT ZAVCfgConfigurationNavServices::GetConfigurationUsages(const ZAVPLMID& in_configuration,
                                                               ZAVListValZAVPLMID& out_instances,
                                                               ZAVListValZAVUnicodeString& out_instanceValues,
                                                               ZAVListValZAVPLMID& out_portsAndConnections,
                                                               ZAVListValZAVUnicodeString& out_portAndConnectionValues)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfigurationNavServices::GetConfigurationUsages(const class ZAVPLMID &,class ZAVListValZAVPLMID &,class ZAVListValZAVUnicodeString &,class ZAVListValZAVPLMID &,class ZAVListValZAVUnicodeString &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        // Built before the type check, so the four output lists are empty even when the input is
        // refused.
        LabelledList instances(op, out_instances, out_instanceValues);
        LabelledList portsAndConnections(op, out_portsAndConnections, out_portAndConnectionValues);
        RequireConfiguration(op, in_configuration);

        RecordSet set;
        op.Check(GetConfigurationUsages(in_configuration, Out(set)), "ERROR: GetConfigurationUsages FAILED.");
        const Users users = CollectUsers(op, in_configuration, *set);
        instances.Fill(users.instances);
        portsAndConnections.Fill(users.portsAndConnections);

        // A copy, so joining the two lists for one query leaves the output lists as they are.
        ZAVListValZAVPLMID all = out_instances;
        all.Append(out_portsAndConnections);
        // Without users there is nothing to label, so GetMaskAttributesValues isn't asked with an
        // empty list.
        if (all.IsEmpty()) {
            return S_FALSE;
        }
        op.Check(GetMaskAttributesValues(all, Out(set)), "ERROR: GetMaskAttributesValues FAILED.");
        op.Require(set, "NULL pointer.");
        FillLabels(op, *set, instances, portsAndConnections);
        return S_OK;
    });
}

HRESULT ZAVCfgConfigurationNavServices::GetConfigurationUsages(const ZAVPLMID& in_configuration,
                                                               ZAVIPLMCompRecordReadSet*& out_set)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfigurationNavServices::GetConfigurationUsages(class ZAVPLMID &,class ZAVIPLMCompRecordReadSet *&)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        Types types(op, kUsageWording);
        types.Metadata();
        const Type configuration = types.ById(types.IdOf(in_configuration));
        const Type instanceConfiguration = types.Core(WKMCfgInstanceConfigurationName);
        const Type connection = types.Core(PLMConnectionName);
        const Type port = types.Core(PLMPortName);

        const Query query(op, kUsageWording);
        query.Mode(Navigate).Select(connection, A_PLM_ExternalID).Select(port, A_PLM_ExternalID);
        // Three branches under one root, joined by AnyOf: an object of one of the three kinds that
        // points at the configuration is enough.
        const Condition either = query.Treat(in_configuration).Where();
        const Condition toInstanceConfigurations = either.Branch();
        const Condition toConnections = either.Branch();
        const Condition toPorts = either.Branch();
        either.Combine(AnyOf);
        toInstanceConfigurations.Hop(configuration, instanceConfiguration, PointedAtBy);
        toConnections.Hop(configuration, connection, PointedAtBy);
        toPorts.Hop(configuration, port, PointedAtBy);

        // The set goes out uninterpreted; the list overload sorts its records in CollectUsers.
        query.ExecuteInto(out_set);
        return CheckResults(op, out_set);
    });
}

HRESULT ZAVCfgConfigurationNavServices::GetMaskAttributesValues(const ZAVListValZAVPLMID& in_objects,
                                                                ZAVIPLMCompRecordReadSet*& out_set)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfigurationNavServices::GetMaskAttributesValues(const class ZAVListValZAVPLMID,class ZAVIPLMCompRecordReadSet *&)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        const Query query(op, kLabelWording);
        query.Mode(OwnAttributes);
        Types types(op, kLabelWording);
        types.Metadata();
        for (const ZAVPLMID& object : in_objects) {
            query.Treat(object);
            const ZAVPLMTypeId typeId = types.IdOf(object);
            const auto identificator = types.Identificator(object);
            const Type type = types.ById(typeId, kLabelledTypeNull);
            // The attributes are listed for the single object but selected on its type, which is
            // why both the identificator and the type are needed.
            for (const ZAVAttributeInfos& attribute : AttributesOf(op, identificator, Mask::Summary)) {
                query.Select(type, attribute.Name());
            }
        }

        query.ExecuteInto(out_set);
        return CheckResults(op, out_set);
    });
}

HRESULT ZAVCfgConfigurationNavServices::GetConfiguredEntities(const ZAVPLMID& in_productConfiguration,
                                                              const ZAVListValZAVString& in_attributes,
                                                              ZAVListValZAVPLMID& out_entities,
                                                              ZAVListPtrZAVListOfZAVUnicodeString& out_values)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfigurationNavServices::GetConfiguredEntities(const class ZAVPLMID &,const class ZAVListValZAVString &,class ZAVListValZAVPLMID &,class ZAVListPtrZAVListOfZAVUnicodeString &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        // Only the values are emptied. Entities are appended, so the two lists run in step when
        // `out_entities` comes in empty.
        out_values.RemoveAll();
        Types types(op, kEntitiesWording);
        types.Metadata();
        if (!IsKindOf(in_productConfiguration, ZAVPLMTypeH(entity_ProductConfiguration))) {
            op.Fail(E_INVALIDARG, "ERROR: input is not a Product Configuration");
        }

        Records records = QueryConfiguredEntities(op, types, in_productConfiguration, in_attributes);
        for (const Record& record : records) {
            const ZAVPLMID id = record.Id();
            if (IsKindOf(types.IdOf(id), ZAVPLMTypeId_CoreReference)) {
                // The unique_ptr frees the texts if reading them fails; `release` then passes the
                // list to `out_values`. Reading comes before both appends, so a record that can't
                // be read adds to neither list.
                auto values = std::make_unique<ZAVListValZAVUnicodeString>();
                record.ReadAttributes().AppendTexts(in_attributes, *values);
                out_entities.Append(id);
                out_values.Append(values.release());
            }
        }
        return records.LastStatus();
    });
}

HRESULT ZAVCfgConfigurationNavServices::GetConfiguredEntity(const ZAVPLMID& in_configuration,
                                                            const ZAVListValZAVString& in_attributes,
                                                            ZAVPLMID& out_entity,
                                                            ZAVListValZAVUnicodeString& out_values)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgConfigurationNavServices::GetConfiguredEntity(const class ZAVPLMID &,const class ZAVListValZAVString &,class ZAVPLMID &,class ZAVListValZAVUnicodeString &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        out_values.RemoveAll();
        RequireConfiguration(op, in_configuration);
        Types types(op, kEntityWording);
        const Type configuration = types.ById({WKMCfgConfigurationName, PLMConnectionName});
        const Type reference = types.Core(PLMCoreReferenceName, "NULL pointer");

        const Query query(op, kEntityWording);
        query.Mode(Navigate);
        SelectReferences(query, reference, in_attributes);
        query.Treat(in_configuration).Where().Hop(configuration, reference, FromEnd);

        Records records = query.Run();
        // Only the first record counts. Without one, `out_entity` keeps its value, `out_values`
        // stays empty, and the status is what the caller has to go by.
        if (const auto owner = records.First()) {
            out_entity = owner->Id();
            // Reads just the requested attributes, so a request without any gives no text although
            // SelectReferences selected one.
            owner->ReadAttributes().AppendTexts(in_attributes, out_values);
        }
        return records.LastStatus();
    });
}
