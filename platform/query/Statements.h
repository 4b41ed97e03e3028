#pragma once

#include "query/Records.h"
#include "system/Time.h"

// The interfaces that build a query; docs/queries.md says how one is evaluated. The caller releases every interface
// handed out. A null type is accepted everywhere, and matches nothing.

namespace platform {

enum class QueryMode {
    Search = 0,        ///< the objects that pass the attribute tests
    Navigate = 1,      ///< what the criteria reach from the treated objects
    OwnAttributes = 2, ///< the treated objects
};

enum class ConditionType { AllOf = 0, AnyOf = 1 };

/// The link that a hop follows.
enum class EndCode {
    PointsAt = 0,      ///< a semantic relation, from its holder to its target; without a quality also a path
    PointedAtBy = 1,   ///< the same, from the target to the holder
    ToEnd = 3,         ///< a relation's to end, in either direction
    FromEnd = 4,       ///< an owner link or a relation's from end, in either direction
    OwnRelations = 10, ///< from an object to the relations whose from end it is
};

/// The operator that has a code rather than a text.
enum class OperatorCode { InList = 9 };

} // namespace platform

class ZAVIPLMCompFilterRelation : public ZAVBaseUnknown {
public:
    /// Narrows the hop to the semantic relations of a category and a role. Null stands for any.
    virtual HRESULT AddFilterRelationQuality(const char* category, const char* role) = 0;
};

class ZAVIPLMCompFilterAttribute : public ZAVBaseUnknown {
public:
    /// What the attribute is compared with: any number of texts for a list, else one text or one time.
    virtual HRESULT SetValues(const ZAVOmxAny& values) = 0;
    virtual HRESULT SetValues(const ZAVTime& value) = 0;
};

class ZAVIPLMCompFilterCondition : public ZAVBaseUnknown {
public:
    /// A new condition is an AllOf.
    virtual HRESULT SetConditionType(platform::ConditionType type) = 0;
    virtual HRESULT AddFilterCondition(ZAVIPLMCompFilterCondition*& subCondition) = 0;

    virtual HRESULT AddFilterRelation(const ZAVPLMType* from, const ZAVPLMType* to, platform::EndCode link) = 0;
    virtual HRESULT AddFilterRelation(const ZAVPLMType* from, const ZAVPLMType* to, platform::EndCode link,
                                      ZAVIPLMCompFilterRelation*& hop) = 0;

    /// The operators are "EQ", "NE", "GT", "LT" and "like" (with * and ?); any other gives E_INVALIDARG.
    virtual HRESULT AddFilterAttribute(const ZAVPLMType* type, std::string_view attribute, std::string_view comparison,
                                       ZAVIPLMCompFilterAttribute*& test) = 0;
    virtual HRESULT AddFilterAttribute(const ZAVPLMType* type, std::string_view attribute,
                                       platform::OperatorCode comparison, ZAVIPLMCompFilterAttribute*& test) = 0;
};

/// The root of the conditions.
class ZAVIPLMCompFilterCriteria : public ZAVBaseUnknown {
public:
    virtual HRESULT CreateFilterCondition(ZAVIPLMCompFilterCondition*& condition) = 0;
    virtual HRESULT AddFilterRelation(const ZAVPLMType* from, const ZAVPLMType* to, platform::EndCode link) = 0;
};

class ZAVIPLMCompQueryFilter : public ZAVBaseUnknown {
public:
    /// Navigate and level 1 unless set.
    virtual HRESULT SetQueryMode(platform::QueryMode mode) = 0;
    virtual HRESULT SetLevel(int level) = 0;
    /// Whether attribute tests tell the cases of ASCII letters apart. They do unless set.
    virtual HRESULT CaseSensitive(unsigned char sensitive) = 0;

    virtual HRESULT AddObjectToTreat(const ZAVPLMID& object) = 0;
    virtual HRESULT AddCriteria(ZAVIPLMCompFilterCriteria*& criteria) = 0;

    /// Records come only of the selected types, and show only the selected attributes: all of them, or one.
    virtual HRESULT AddSelectCondition(const ZAVPLMType* type) = 0;
    virtual HRESULT AddSelectCondition(const ZAVPLMType* type, std::string_view attribute) = 0;
    virtual HRESULT AddExtensionSelectCondition(const ZAVPLMType* extension, std::string_view attribute,
                                                const ZAVListVal<ZAVPLMTypeId>& carriers) = 0;

    /// Hints on how to load the records, of no consequence to a repository in memory.
    virtual HRESULT AddFilterSelectCriteria(const ZAVPLMType* type, int criterion, int value) = 0;
    virtual HRESULT QLTOnly(unsigned char only) = 0;

    /// The query as XML, for traces. The caller deletes it.
    virtual HRESULT GetXMLExpression(ZAVUnicodeString*& text) const = 0;
};

class ZAVIPLMCompStatement : public ZAVBaseUnknown {
public:
    /// A statement has one filter, whatever the flags.
    virtual HRESULT GetQueryFilter(ZAVIPLMCompQueryFilter*& filter, int flags) = 0;

    /// E_INVALIDARG when a test lacks its value. A failure leaves its reason on the error stack.
    virtual HRESULT Query(ZAVIPLMCompRecordReadSet*& records) = 0;
};
