#pragma once

#include "identity/Links.h"
#include "system/Time.h"

#include <initializer_list>
#include <memory>
#include <string_view>
#include <variant>

namespace platform {

class Store;

using AttributeValue = std::variant<ZAVUnicodeString, int, bool, ZAVBinary, ZAVTime>;

/// What a semantic relation says besides its target.
struct Semantics {
    std::string_view category;
    std::string_view role;
    std::optional<unsigned> position; ///< by default the number of the relation among its holder's
    ZAVPLMSemanticRelationData::SynchroStatus status = ZAVPLMSemanticRelationData::SynchroStatus::Synchronised;
};

/// The process's repository, for the host to fill. Queries read it while it lives, and find nothing before and after;
/// constructing a second one meanwhile throws std::logic_error. Change it only while no other thread queries. An
/// unknown type, or an identifier of no object in it, throws std::invalid_argument.
class Repository {
public:
    struct Attribute {
        std::string_view name;
        AttributeValue value;
    };
    using Attributes = std::initializer_list<Attribute>;

    Repository();
    Repository(const Repository&) = delete;
    Repository& operator=(const Repository&) = delete;
    /// Also gives the dictionary back the types that were left out of it.
    ~Repository();

    /// Each adds an object with a physical identifier that is new to the process and, unless the attributes say
    /// otherwise, the modification time 0.
    ZAVPLMID Add(std::string_view type, const ZAVUnicodeString& name, Attributes attributes = {});
    ZAVPLMID AddUnder(const ZAVPLMID& owner, std::string_view type, const ZAVUnicodeString& name,
                      Attributes attributes = {});
    /// A relation between its ends, or an instance between its owner and its reference. Either end may be null.
    ZAVPLMID AddBetween(const ZAVPLMID& from, const ZAVPLMID& to, std::string_view type, const ZAVUnicodeString& name,
                        Attributes attributes = {});
    /// A relation named after its ends, as in "Frame>Steel".
    ZAVPLMID Relate(const ZAVPLMID& from, std::string_view relation, const ZAVPLMID& to, Attributes attributes = {});

    void Set(const ZAVPLMID& object, std::string_view attribute, AttributeValue value);
    /// Sets attributes of an extension, which the object carries from then on.
    void Extend(const ZAVPLMID& object, std::string_view extension, Attributes attributes);

    /// Adds a semantic relation or a path. The target may be complex, null, or missing from the repository.
    void PointAt(const ZAVPLMID& holder, const ZAVPLMID& target, const Semantics& semantics = {});
    void AddPath(const ZAVPLMID& holder, const char* kind, const ZAVPLMID& target, double dependencyIndex = 0);

    /// The object comes back as an error record from now on.
    void MarkUnreadable(const ZAVPLMID& object, const ZAVUnicodeString& reason);
    /// Every answer carries this error in its report from now on; the empty text ends that.
    void SetReport(const ZAVUnicodeString& reason);

    ZAVUnicodeString NameOf(const ZAVPLMID& object) const;

private:
    std::shared_ptr<Store> m_store;
};

} // namespace platform
