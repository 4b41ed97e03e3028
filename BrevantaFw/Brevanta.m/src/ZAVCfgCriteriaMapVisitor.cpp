/*
 * Walks a table of retrieved records and makes the configuration features, series values and
 * milestone tracks that expressions later refer to, along with their descriptions if wanted. The
 * constructor looks up the platform types once and keeps its status, which each visit checks
 * first. A visit sorts the record by type, describes it, creates its object unless there is one
 * already, and marks the record as consumed where this pass is done with it. Creation follows one
 * pattern: read the attributes, add to the expression context, then register the new object by its
 * key. The models must be in the context before this pass, since series values and tracks are
 * attached to them.
 */
#include "ZAVCfgCriteriaMapVisitor.h"

#include "identity/Switches.h"
#include "support/Expressions.h"

using namespace support;

namespace {

using MapValues = ZAVCfgExpressionCacheImpl::MapValues;

PLMCfgInTraceClass s_trace("ZAVCfgCriteriaMapVisitor", "CfgNav");
// Read once when the program loads, so a later change of the setting has no effect. It decides for
// the whole run whether series values are made as tree elements or as plain revisions.
const bool s_BranchingVar = ZAVCfgInfraServices::GetBranchingVar() != 0;

constexpr Wording kWording = {
    .anyNull = "ERROR: NULL pointer",
    .dictionaryTypeFailed = "ERROR: GetERPLMType failed",
    .identificatorNull = "ERROR: pPLMIdentificator is a NULL pointer",
    .textNull = "ERROR: pTemp is a NULL pointer",
};
// TypeOf has more ways to fail than the other calls, so a visit brings extra messages. The
// identificator text is taken from kWording to keep the two the same.
constexpr Wording kVisitWording = {
    .identificatorNull = kWording.identificatorNull,
    .adaptorTypeNull = "ERROR: pAdpType is a NULL pointer",
    .objectTypeNull = "ERROR: pObjectPLMType is a NULL pointer",
};
// Used where a series value is described and where a plain one is created; the tree variant reads
// its attributes with the default message.
constexpr auto kSeriesReaderNull = "ERROR: pAttrAccess is a NULL pointer";

// Tells whether a feature takes one value or several. The answer decides which class NewFeature
// makes.
bool IsSingleSelection(const Operation& op, const Attributes& feature)
{
    const ZAVUnicodeString selection = feature.Text(A_Configuration_Selection_Type);
    op.Info("Configuration Selection Type = ", selection);
    // Must come before the return: without it an unknown or empty text would count as Multiple and
    // quietly produce a category.
    op.Require(selection == "Single" || selection == "Multiple", "ERROR: unexpected. Selection Type: ", selection);
    return selection == "Single";
}

// Single gives a selection variable, Multiple a category. Both come back as their common base,
// owned by the caller until the context takes them over.
std::unique_ptr<PLMCfgEeConfigFeature> NewFeature(const Operation& op, const PLMCfgInString& name,
                                                  const PLMCfgInGuid& key, bool isSingleSelection)
{
    if (isSingleSelection) {
        op.Info("Created SelectionVar = ", name);
        return std::make_unique<PLMCfgEeSelectionVar>(name, key);
    }
    op.Info("Created Category = ", name);
    return std::make_unique<PLMCfgEeCategory>(name, key);
}

/// What a product state and a manufacturing plan are called.
struct SeriesLabel {
    // Both texts are read as mandatory here, in contrast to DescribeSeriesValue, which puts up
    // with missing ones.
    SeriesLabel(const Operation& op, const Attributes& value) : name(CoreText(value.Text(A_name)))
    {
        // The name is traced before the revision is read, so the trace already names the value if
        // the second read fails.
        op.Info("Name = ", name);
        revision = CoreText(value.Text(A_revision));
        op.Info("Revision = ", revision);
    }

    PLMCfgInString name;
    PLMCfgInString revision;
};

/// A product state or a manufacturing plan may lack either text; one that cannot be read fails the build.
HRESULT DescribeSeriesValue(const Operation& op, ZAVCfgExpressionCacheImpl& cache, const ZAVPLMID& id,
                            const Record& value, const char* nameAttribute)
{
    const PLMCfgInGuid key = KeyOf(op, id);
    const Attributes attributes = value.ReadAttributes(kSeriesReaderNull);
    // A reference to the entry in the cache, so the reads below write straight into it.
    MapValues& description = cache.RegisterObjectForDescription(key);
    // The result is ignored on purpose of the rule above: a missing text does not stop the read of
    // the next one.
    attributes.TryText(nameAttribute, description.m_name);
    attributes.TryText(A_revision, description.m_revision);
    return S_OK;
}

/// Gives a feature or an option one text, which the record must have.
HRESULT DescribeVariant(const Operation& op, ZAVCfgExpressionCacheImpl& cache, const ZAVPLMID& id, const Record& source,
                        const char* attribute, ZAVUnicodeString MapValues::*field)
{
    const PLMCfgInGuid key = KeyOf(op, id);
    const Attributes attributes = source.ReadAttributes();
    // The entry is registered while the arguments are evaluated, before Require sees the result,
    // so it exists even when the text turns out to be missing. The member pointer picks the field
    // to fill: m_name for an option, m_sequenceOrder for a relation.
    op.Require(attributes.TryText(attribute, cache.RegisterObjectForDescription(key).*field), kWording.textNull);
    return S_OK;
}

} // namespace

// Looks up the types against which records are compared. A constructor has no return value, so a
// failure is kept in m_rc and comes to light at the first visit.
ZAVCfgCriteriaMapVisitor::ZAVCfgCriteriaMapVisitor(ZAVCfgExpressionCacheImpl& cache, ZAVPLMIDHashTable& table,
                                                   ZAVListValZAVPLMID* processedIds,
                                                   const ZAVCfgExpressionCacheImpl::KeyMap& seriesMaster,
                                                   bool withDescription)
    : ZAVCfgMapVisitorAdapter(cache, table, processedIds), m_mapSeriesMaster(seriesMaster),
      m_withDescription(withDescription)
{
    constexpr auto kSignature =
        "__cdecl ZAVCfgCriteriaMapVisitor::ZAVCfgCriteriaMapVisitor(class ZAVCfgExpressionCacheImpl &,class ZAVPLMIDHashTable &,class ZAVListValZAVPLMID *,class PLMCfgInMapVal &,unsigned char)";
    m_rc = Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const Types types(op, kWording);
        // For relations that must be there but have no message of their own for a failed lookup.
        // The null message is passed on in two parts, text and here, so that Get receives those of
        // the calling line and not of this lambda.
        const auto insistOn = [&](const char* relation, Message null) {
            return types.Get({relation, ARelation, Need::Insisted, nullptr, null.text}, null.here);
        };
        // Needed just by CreateMilestonesTrack, to tell whether a criteria relation starts at a
        // model.
        m_pModelPLMType = types.Entity(entity_Model, "ERROR: m_pModelPLMType is a null pointer");
        m_pConfFeaturePLMType =
            types.Entity(entity_ConfigurationFeature, "ERROR: m_pConfFeaturePLMType is a null pointer");
        m_pRelProductPLMType = types.Relation(rel_Products, "ERROR: m_pRelProductPLMType is a null pointer");
        m_pEntityProducts = types.Entity(entity_Products, "ERROR: m_pEntityProducts is a null pointer");
        m_pRelManagedSeriesPLMType = insistOn(rel_ManagedSeries, "ERROR: m_pRelManagedSeriesPLMType is a null pointer");
        // Asked for as optional and without a null message, unlike the other types here: a
        // dictionary without it can still be used for features and series.
        m_pRelConfigurationCriteriaPLMType = types.Get({rel_ConfigurationCriteria, ARelation, Need::Optional});
        m_pRelConfigurationFeaturesPLMType =
            insistOn(rel_ConfigurationFeatures, "ERROR: m_pRelConfigurationFeaturesPLMType is a null pointer");
        m_pRelConfigurationOptionsPLMType =
            insistOn(rel_ConfigurationOptions, "ERROR: m_pRelConfigurationOptionsPLMType is a null pointer");
        m_pConfOptionPLMType =
            types.Entity(entity_ConfigurationOption, "ERROR: m_pConfOptionPLMType is a null pointer");
        // This type and the next one bring a failure message that names them, in place of the
        // general one in kWording.
        m_pChangeActionPLMType = types.Entity(entity_ChangeAction, "ERROR: m_pChangeActionPLMType is a null pointer",
                                              "ERROR: GetERPLMType of Change Action failed");
        m_pManufacturingPlanPLMType =
            types.Entity(entity_ManufacturingPlan, "ERROR: m_pManufacturingPlanPLMType is a null pointer",
                         "ERROR: GetERPLMType of Manufacturing Plan failed");
        return S_OK;
    });
}

// Handles one record. Conclude turns the status of the traced body into the answer that the table
// walk expects.
ZAVPLMIDHashTableVisitor::ZAVBehaviour ZAVCfgCriteriaMapVisitor::VisitImpl(const ZAVPLMID& id,
                                                                           const ZAVIPLMRecordRead& record)
{
    constexpr auto kSignature =
        "enum ZAVPLMIDHashTableVisitor::ZAVBehaviour __cdecl ZAVCfgCriteriaMapVisitor::VisitImpl(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Conclude(Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Flag("m_withDescription", m_withDescription);
        op.Value("iPLMID", id);
        // If the constructor failed, the type pointers may be incomplete, so no record is compared
        // with them.
        op.Check(m_rc, "ERROR: an error already detected, quit Visitor... ");
        const PLMCfgInGuid key = KeyOf(op, id);
        const ZAVPLMType& type = TypeOf(op, kVisitWording, id);
        // Most records are of no kind that this pass makes, and only the trace or a description would tell of them.
        if (!m_withDescription && !op.Tracing() && !Makes(type)) {
            // A shortcut for speed, which leaves the record unconsumed. The long way would end the
            // same, since Create makes nothing from such a type and returns false.
            return S_OK;
        }

        // Descriptions come first: a series value exists as soon as its relation has been met.
        bool isConsumed = m_withDescription && Describe(op, type, id, record);
        // The key is that of the visited record. Series and track relations register their objects
        // under the key of the object at the to end, so this test does not recognise a value met
        // before through another relation; CreateTreeSeriesObject looks for that itself.
        if (m_cacheImpl.m_mapGuid2Object.ContainsKey(key)) {
            op.Info("EE dictionary already created");
        } else if (!isConsumed) {
            // Skipped when Describe has already used up the record, which happens with
            // manufacturing plans.
            isConsumed = Create(op, type, id, record);
        }
        // A record whose object existed beforehand is not consumed here, unless its description
        // used it up.
        if (isConsumed) {
            Consume(id);
        }
        return S_OK;
    }));
}

// Stores the texts for display and returns true if this pass has no further use for the record.
// The first matching type decides, and a type without a branch is passed over.
bool ZAVCfgCriteriaMapVisitor::Describe(const Operation& op, const ZAVPLMType& type, const ZAVPLMID& id,
                                        const ZAVIPLMRecordRead& record)
{
    // A product state is described from its own record but created from the relation that leads to
    // it, so the record is not reported as used up.
    if (Inherits(type, m_pEntityProducts)) {
        op.Check(CreateHPEntityForDescription(id, record), "ERROR: CreateHPEntityForDescription failed");
    } else if (Inherits(type, m_pRelConfigurationOptionsPLMType) ||
               Inherits(type, m_pRelConfigurationFeaturesPLMType)) {
        // No id is passed, because the description belongs to the object at the to end of the
        // relation and the id is read from there.
        op.Check(CreateHPConfigFeatureRelationshipForDescription(record),
                 "ERROR: CreateHPConfigFeatureRelationshipForDescription failed");
    } else if (Inherits(type, m_pConfOptionPLMType)) {
        op.Check(CreateConfigFeatureOptionForDescription(id, record),
                 "ERROR: CreateConfigFeatureOptionForDescription failed");
    } else if (Inherits(type, m_pManufacturingPlanPLMType)) {
        op.Check(CreateManufPlanForDescription(id, record), "ERROR: CreateManufPlanForDescription failed");
        // The plan object itself is made from the managed series relation, so its record has
        // nothing more to give to this pass.
        return true;
    }
    // Leaves the record to Create and, if that makes nothing of it, unconsumed.
    return false;
}

// Must name the same types as the creating branches of Create. A kind added there but not here
// would be made while tracing or describing and skipped otherwise.
bool ZAVCfgCriteriaMapVisitor::Makes(const ZAVPLMType& type) const
{
    return Inherits(type, m_pConfFeaturePLMType) || Inherits(type, m_pRelProductPLMType) ||
           Inherits(type, m_pRelManagedSeriesPLMType) || Inherits(type, m_pRelConfigurationCriteriaPLMType);
}

// Picks the creator by type and returns true if there was one for the record. A failing creator
// ends the visit through Check.
bool ZAVCfgCriteriaMapVisitor::Create(const Operation& op, const ZAVPLMType& type, const ZAVPLMID& id,
                                      const ZAVIPLMRecordRead& record)
{
    // Both series relations choose between a plain and a tree form in the same way, and differ in
    // the pair of kinds they pass. With branching on, a managed series relation becomes
    // TreeManufacturingPlan, otherwise ManufacturingPlan.
    const auto createSeriesValue = [&](SeriesKind plain, SeriesKind tree) {
        if (s_BranchingVar) {
            op.Check(CreateTreeSeriesObject(id, record, tree), "ERROR: CreateTreeSeriesObject FAILED.");
        } else {
            op.Check(CreateSeriesObject(id, record, plain), "ERROR: CreateSeriesObject FAILED.");
        }
    };
    if (Inherits(type, m_pConfFeaturePLMType)) {
        op.Check(CreateConfigFeature(id, record), "ERROR: CreateConfigFeature FAILED.");
    } else if (Inherits(type, m_pRelProductPLMType)) {
        createSeriesValue(PLMCfgEeSerialVar::ProductState, PLMCfgEeSerialVar::TreeProductState);
    } else if (Inherits(type, m_pRelManagedSeriesPLMType)) {
        createSeriesValue(PLMCfgEeSerialVar::ManufacturingPlan, PLMCfgEeSerialVar::TreeManufacturingPlan);
    } else if (Inherits(type, m_pRelConfigurationCriteriaPLMType)) {
        op.Check(CreateMilestonesTrack(id, record), "ERROR: CreateMilestonesTrack FAILED.");
    } else {
        // A change action is traced but not made, so false is returned below and its record is not
        // consumed.
        if (Inherits(type, m_pChangeActionPLMType)) {
            VisitChangeAction();
        }
        return false;
    }
    // Also reached when a creator had nothing to add and returned S_FALSE, which is a success
    // code.
    return true;
}

HRESULT ZAVCfgCriteriaMapVisitor::VisitChangeAction()
{
    // A change action needs the options, and so waits for the passes that make expressions.
    constexpr auto kSignature =
        "long __cdecl ZAVCfgCriteriaMapVisitor::VisitChangeAction(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    // The empty body still leaves the call in the trace.
    return Traced(s_trace, kSignature, StatusLine::Written, [](const Operation&) { return S_OK; });
}

// Makes the feature and hands it to the context. The texts are read and checked first, so a
// feature with an unusable selection type does not get as far as the dictionaries.
HRESULT ZAVCfgCriteriaMapVisitor::CreateConfigFeature(const ZAVPLMID& id, const ZAVIPLMRecordRead& record)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgCriteriaMapVisitor::CreateConfigFeature(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Value("iPLMID", id);
        const PLMCfgInGuid key = KeyOf(op, id);
        const Attributes attributes = Record(op, kWording, record).ReadAttributes();
        const PLMCfgInString name = CoreText(attributes.Text(A_name));
        const bool isSingleSelection = IsSingleSelection(op, attributes);
        if (m_withDescription) {
            MapValues& description = m_cacheImpl.RegisterObjectForDescription(key);
            // The display name is for descriptions alone; the dictionaries use A_name. It is
            // mandatory here, so with descriptions on, a feature without one fails.
            op.Require(attributes.TryText(A_DisplayName, description.m_name), kWording.textNull);
        }

        auto feature = NewFeature(op, name, key, isSingleSelection);
        op.Info("created config feature '", name, "'");
        // The pointer is empty after this line, which is why the trace above uses the name read
        // earlier.
        AddToDictionaries(op, std::move(feature));
        // Finds the feature again by its key, as ownership has passed to the context. It must
        // therefore follow the add.
        Register<PLMCfgEeConfigFeature>(op, key, kWording.anyNull);
        return S_OK;
    });
}

// Takes over the feature and gives it to the context in a single call. The dictionaries fetched
// first are used for a check and for the trace, and not to add the feature to them one by one.
void ZAVCfgCriteriaMapVisitor::AddToDictionaries(const Operation& op, std::unique_ptr<PLMCfgEeConfigFeature> feature)
{
    const PLMCfgEeExpressionContext::Dictionaries* dictionaries = nullptr;
    op.Check(Context().GetAllDictionariesByName(dictionaries), "ERROR: GetAllDictionariesByName FAILED.");
    op.Require(dictionaries, "ERROR: pMapMDNames2EeModelDico is a NULL pointer");
    // The loop does nothing but print, so it is spared when nobody traces.
    if (op.Tracing()) {
        for (const auto& dictionary : *dictionaries) {
            op.Info("Add config feature to dictionary ", dictionary.key);
        }
    }
    op.Check(Context().AddConfigFeature(std::move(feature)), "ERROR: AddConfigFeature FAILED.");
}

// Starts from a criteria relation and makes the track at its to end, attached to the model at its
// from end.
HRESULT ZAVCfgCriteriaMapVisitor::CreateMilestonesTrack(const ZAVPLMID& id, const ZAVIPLMRecordRead& record)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgCriteriaMapVisitor::CreateMilestonesTrack(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    constexpr auto kTextNull = "ERROR: Call to GetStringValue () returns a null pointer";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Value("iPLMID", id);
        const Record relation(op, kWording, record);
        const ZAVPLMID from = relation.End(A_from);
        if (!Inherits(TypeOf(op, kWording, from), m_pModelPLMType)) {
            // Criteria that belong to something other than a model carry no track for this pass.
            // This is a normal case and not an error, hence a success code.
            return S_FALSE;
        }
        const ZAVPLMID track = relation.End(A_to);
        const PLMCfgInGuid modelKey = KeyOf(op, from);
        const PLMCfgInGuid key = KeyOf(op, track);
        // The model must already be known to the context; a relation met too early fails here.
        const auto& model = EvaluatorObject<PLMCfgEeModelDico>(op, modelKey, "ERROR: Unable to retrieve EeModelDico",
                                                               "ERROR: Retrieved element isn't a PLMCfgEeModelDico");

        // The visited record is that of the relation, so name and discipline have to come from the
        // record of the track.
        const Record trackRecord = RecordOf(op, kWording, track, "ERROR: Retrieve a null pointer on ZAVIPLMRecordRead",
                                            "ERROR: Unable to retrieve MilestonesTrack value.");
        const Attributes attributes = trackRecord.ReadAttributes();
        const PLMCfgInString name =
            CoreText(attributes.Text(A_name, kTextNull, "ERROR: Unable to retrieve MilestonesTrack name."));
        op.Info("MilestonesTrack name ", name);
        const PLMCfgInString discipline = CoreText(
            attributes.Text(A_MilestoneDiscipline, kTextNull, "ERROR: Unable to retrieve MilestonesTrack discipline."));
        op.Info("MilestonesTrack discipline ", discipline);

        op.Check(Context().AddMilestonesTrack(model, key, name, discipline),
                 "ERROR: Unable to add MilestonesTrack to EeExpressionContext");
        // The context made the object in the call above, so it is fetched by key and checked to be
        // of the expected class.
        Register<PLMCfgEeMilestonesVar>(op, key, "ERROR: Unable to retrieve create MilestonesTrack",
                                        "ERROR: Retrieved element isn't a PLMCfgEeMilestonesVar");
        return S_OK;
    });
}

// Finds the model to which a series value belongs, given the from end of its relation. The message
// for an absent model comes from the caller, as the two callers word it differently.
const PLMCfgEeModelDico& ZAVCfgCriteriaMapVisitor::ModelOfSeries(const Operation& op, const PLMCfgInGuid& from,
                                                                 Message absent) const
{
    // For a product state the from end is the model, which the context knows, and its own key is
    // used. For a manufacturing plan it is the master, which the context does not know, and the
    // map given to the constructor leads from it to the model.
    const PLMCfgInGuid* model = Context().GetEEObject(from) != nullptr ? &from : m_mapSeriesMaster.Get(from);
    // Reached with null when the key is neither in the context nor in the map. The next line
    // dereferences the pointer, so this check has to stay in front.
    op.Require(model, kWording.anyNull);
    return EvaluatorObject<PLMCfgEeModelDico>(op, *model, absent, "ERROR: Retrieved element isn't a PLMCfgEeModelDico");
}

// Makes a plain revision, whose place in the series is given by a number. The relation supplies
// the two ends, and the record at its to end the texts.
HRESULT ZAVCfgCriteriaMapVisitor::CreateSeriesObject(const ZAVPLMID& id, const ZAVIPLMRecordRead& record,
                                                     SeriesKind kind)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgCriteriaMapVisitor::CreateSeriesObject(const class ZAVPLMID &,const class ZAVIPLMRecordRead &,enum PLMCfgEeSerialVar::SerialExternalType)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Value("iPLMID", id);
        const auto [from, value] = EndsOf(op, {op, kWording, record});
        // Looked up before the record of the value is read, so a relation without a known model
        // fails early.
        const PLMCfgEeModelDico& model = ModelOfSeries(op, from.key, "ERROR: Unable to retrieve ModelDico");

        const Record valueRecord =
            RecordOf(op, kWording, value.id, "ERROR: Retrieve a null pointer on ZAVIPLMRecordRead",
                     "ERROR: Unable to retrieve revision value.");
        const Attributes attributes = valueRecord.ReadAttributes(kSeriesReaderNull);
        const SeriesLabel label(op, attributes);
        unsigned sequenceNumber = 0;
        // A revision index that is not a number fails the build; otherwise the initial 0 would
        // pass for a real position.
        op.Require(attributes.Text(A_revindex).ConvertToNum(sequenceNumber) == 1, "ERROR: ConvertToNum FAILED.");
        op.Info("Sequence number = ", sequenceNumber);

        op.Check(Context().AddRevision(model, kind, value.key, label.name, label.revision, sequenceNumber),
                 "ERROR: AddRevision FAILED.");
        // Registered under the key of the value and not of the visited relation, since expressions
        // refer to the value.
        Register<PLMCfgEeSerialVarValue>(op, value.key, "ERROR : GetEEObject failed");
        return S_OK;
    });
}

// The branching form of CreateSeriesObject. The place of the value is given by an index text for a
// tree, and one value may belong to several models.
HRESULT ZAVCfgCriteriaMapVisitor::CreateTreeSeriesObject(const ZAVPLMID& id, const ZAVIPLMRecordRead& record,
                                                         SeriesKind kind)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgCriteriaMapVisitor::CreateTreeSeriesObject(const class ZAVPLMID &,const class ZAVIPLMRecordRead &,enum PLMCfgEeSerialVar::SerialExternalType)";
    return Traced(s_trace, kSignature, StatusLine::Omitted, [&](const Operation& op) {
        op.Value("iPLMID", id);
        const auto [from, value] = EndsOf(op, {op, kWording, record});
        const PLMCfgEeModelDico& model = ModelOfSeries(op, from.key, "ERROR: Unable to retrieve object");
        // Seen from the second relation to the same value on. If models M1 and M2 share a value,
        // the relation of M1 creates it and that of M2 ends up in this branch.
        if (const PLMCfgEeDicoObject* held = Context().GetEEObject(value.key)) {
            // A value of several models is made once, and placed in the series of each.
            if (const auto* element = platform::Cast<PLMCfgEeTreeSeriesElement>(held)) {
                // Name, revision and index come from the element already made, so the record is
                // not read again and the value is the same in both series.
                op.Check(Context().AddRevision(model, kind, value.key, element->getName(), element->getRevision(),
                                               element->getIndex()),
                         "ERROR: AddRevision FAILED.");
            }
            // The first visit has registered the value, so there is nothing left to register.
            return S_FALSE;
        }

        const Attributes attributes = RecordOf(op, kWording, value.id, kWording.anyNull).ReadAttributes();
        const SeriesLabel label(op, attributes);
        // Read as text and converted by TreeIndexOf below, while the plain form reads a number
        // from A_revindex.
        const PLMCfgInString index = CoreText(attributes.Text(A_NodeIndex));
        op.Info("TreeEvalIndex = ", index);

        op.Check(Context().AddRevision(model, kind, value.key, label.name, label.revision, TreeIndexOf(op, index)),
                 "ERROR: AddRevision FAILED.");
        // The class asked for must fit the tree kinds passed by Create, as the plain form
        // registers another class.
        Register<PLMCfgEeTreeSeriesElement>(op, value.key, "ERROR : GetEEObject return a null pointer",
                                            "ERROR: Retrieved element isn't a PLMCfgEeTreeSeriesElement");
        return S_OK;
    });
}

// For product states, whose name for display is the marketing name. The record is that of the
// entity, so its own id is the key.
HRESULT ZAVCfgCriteriaMapVisitor::CreateHPEntityForDescription(const ZAVPLMID& id, const ZAVIPLMRecordRead& record)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgCriteriaMapVisitor::CreateHPEntityForDescription(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        return DescribeSeriesValue(op, m_cacheImpl, id, {op, kWording, record}, A_MarketingName);
    });
}

// As for product states, except that the name for display is the title.
HRESULT ZAVCfgCriteriaMapVisitor::CreateManufPlanForDescription(const ZAVPLMID& id, const ZAVIPLMRecordRead& record)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgCriteriaMapVisitor::CreateManufPlanForDescription(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        return DescribeSeriesValue(op, m_cacheImpl, id, {op, kWording, record}, A_Title);
    });
}

// The display name of an option is mandatory, so an option without one fails the visit.
HRESULT ZAVCfgCriteriaMapVisitor::CreateConfigFeatureOptionForDescription(const ZAVPLMID& id,
                                                                          const ZAVIPLMRecordRead& record)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgCriteriaMapVisitor::CreateConfigFeatureOptionForDescription(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        return DescribeVariant(op, m_cacheImpl, id, {op, kWording, record}, A_DisplayName, &MapValues::m_name);
    });
}

// The order of a feature or option is kept on the relation that leads to it, not on its own
// record.
HRESULT ZAVCfgCriteriaMapVisitor::CreateHPConfigFeatureRelationshipForDescription(const ZAVIPLMRecordRead& record)
{
    constexpr auto kSignature =
        "long __cdecl ZAVCfgCriteriaMapVisitor::CreateHPConfigFeatureRelationshipForDescription(const class ZAVPLMID &,const class ZAVIPLMRecordRead &)";
    return Traced(s_trace, kSignature, StatusLine::Written, [&](const Operation& op) {
        const Record relation(op, kWording, record);
        // The text goes to the object at the to end, under the key that its own record uses for
        // the display name. For a relation from feature F to option O with order 20, the
        // description of O gets 20 as its m_sequenceOrder.
        return DescribeVariant(op, m_cacheImpl, relation.End(A_to), relation, A_SequenceOrder,
                               &MapValues::m_sequenceOrder);
    });
}
