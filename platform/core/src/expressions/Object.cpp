// The root of the core's objects, PLMCfgInObject, the descriptor of its type, and the cast that follows a type up
// through its parents.
#include "core/Object.h"

const PLMCfgInObject* PLMCfgInObjectTypeClass::cast(const PLMCfgInObject* object) const
{
    for (const auto* type = object != nullptr ? object->dType() : nullptr; type != nullptr; type = type->m_parent) {
        if (type == this) {
            return object;
        }
    }
    return nullptr;
}

PLMCfgInObject::~PLMCfgInObject() = default;

const PLMCfgInObjectTypeClass* PLMCfgInObject::sType()
{
    static const PLMCfgInObjectTypeClass type("PLMCfgInObject", nullptr);
    return &type;
}

const PLMCfgInObjectTypeClass* PLMCfgInObject::dType() const
{
    return sType();
}

PLMCfgInString PLMCfgInObject::toString() const
{
    return dType()->getName();
}

PLMCFG_DEFINE_TYPE(PLMCfgInObjectVal, PLMCfgInObject)
