/*
 * Finds types by id, by name or from an object, and fails the operation when a lookup fails or a
 * needed result is null. The caller's message goes first and the wording's fills in where there is
 * none. `Entity` and `Relation` are short forms of `Get`, while `Of` builds on `Identificator`.
 * The metadata service is the only state kept between calls, which is why `Metadata` and `ById`
 * are not const.
 */
#include "support/Types.h"

namespace support {

const ZAVIPLMCompMetaDataService& Types::Metadata(Here here)
{
    // Only the first successful call fetches the service. The reference given back is good as long
    // as this object lives.
    if (!m_metadata) {
        m_op.Check(ZAVPLMComponentServices::GetMetaDataService(Out(m_metadata)),
                   {"ERROR: GetMetaDataService FAILED.", here});
        m_op.Require(m_metadata, {m_wording.Null(m_wording.metadataNull), here});
    }
    return *m_metadata;
}

Type Types::ById(const ZAVPLMTypeId& id, Message null)
{
    Type type;
    // Passing on `null.here` makes a failure to get the service show the place of the lookup that
    // needed it.
    m_op.Check(Metadata(null.here).GetPLMTypeFromTypeId(id, Out(type)), null.Saying(m_wording.typeByIdFailed));
    m_op.Require(type, null.Or(m_wording.anyNull));
    return type;
}

Type Types::Core(const char* name, Message null, const char* failed) const
{
    Type type;
    m_op.Check(ZAVCfgDictionaryServices::GetPLMCorePLMType(name, Out(type)),
               null.Saying(failed).Or(m_wording.coreTypeFailed));
    m_op.Require(type, null.Or(m_wording.anyNull));
    return type;
}

Type Types::Entity(const char* name, Message null, const char* failed) const
{
    // A null `null.text` is no gap: `Get` then takes `anyNull`.
    return Get({name, AnEntity, Need::Required, failed, null.text}, null.here);
}

Type Types::Relation(const char* name, Message null, const char* failed) const
{
    return Get({name, ARelation, Need::Required, failed, null.text}, null.here);
}

Type Types::Get(const TypeRequest& request, Here here) const
{
    // What the dictionary is told and what a null result leads to are separate choices. `Insisted`
    // passes true here and still fails on null below; `Expected` passes false and gives the null
    // back.
    const bool asOptional = request.need == Need::Optional || request.need == Need::Insisted;
    Type type;
    m_op.Check(ZAVCfgDictionaryServices::GetERPLMType(request.name, Out(type), request.classification, asOptional),
               Message(request.failed, here).Or(m_wording.dictionaryTypeFailed));
    if (request.need == Need::Required || request.need == Need::Insisted) {
        m_op.Require(type, {m_wording.Null(request.null), here});
    }
    return type;
}

Type Types::Of(const ZAVPLMID& object, Here here) const
{
    ZAVOmxSR<ZAVAdpType> adaptorType;
    // The way leads from the object to its identificator, to the adaptor type, to the type. Each
    // result is checked before the next step uses it.
    m_op.Check(Identificator(object, here)->GetAdpType(Out(adaptorType)), {"ERROR: GetAdpType FAILED.", here});
    m_op.Require(adaptorType, {m_wording.Null(m_wording.adaptorTypeNull), here});
    Type type;
    m_op.Check(ZAVPLMType::GetPLMTypeFromAdpType(adaptorType.get(), Out(type)),
               {"ERROR: GetPLMTypeFromAdpType FAILED.", here});
    m_op.Require(type, {m_wording.Null(m_wording.objectTypeNull), here});
    return type;
}

ZAVPLMTypeId Types::IdOf(const ZAVPLMID& object, Message failed) const
{
    ZAVPLMTypeId id;
    m_op.Check(object.GetType(id), failed.Or(m_wording.idTypeFailed));
    return id;
}

ZAVIType_var Types::Knowledge(const char* name, Message null) const
{
    ZAVIType_var type;
    m_op.Check(ZAVTqnPLMNavPublicServices::RetrieveKnowledgeType(name, type),
               null.Saying(m_wording.knowledgeTypeFailed));
    m_op.Require(type, null.Or(m_wording.anyNull));
    return type;
}

ZAVIAdpPLMIdentificator_var Types::Identificator(const ZAVPLMID& object, Here here) const
{
    ZAVIAdpPLMIdentificator_var identificator;
    m_op.Check(ZAVPLMID::GetAdpIdentificatorFromPLMID(object, Out(identificator)),
               {m_wording.identificatorFailed, here});
    // `Of` dereferences the result at once and relies on this check.
    m_op.Require(identificator, {m_wording.Null(m_wording.identificatorNull), here});
    return identificator;
}

bool Types::Supports(const ZAVIAdpPLMIdentificator_var& object, const ZAVIType_var& type, Here here) const
{
    unsigned char supports = 0;
    m_op.Check(ZAVTqnPLMNavServices::DoesObjectSupportsType(object, type, supports),
               {m_wording.supportsTypeFailed, here});
    // False means that the call succeeded and answered no; a failing call goes to `Check` instead.
    return supports != 0;
}

bool IsOfType(const Operation& op, const ZAVPLMID& object, const char* name, ZAVPLMTypeId_Classification classification,
              const Message& failed)
{
    unsigned char isOfType = 0;
    // The dictionary takes only a flag for relations, so `AnEntity` and `AnExtension` both pass
    // false and are asked about in the same way.
    op.Check(ZAVCfgDictionaryServices::IsPLMIDOfType(object, name, classification == ARelation, isOfType), failed);
    return isOfType != 0;
}

} // namespace support
