/*
 * Constructs the list plain or with capacity reserved; the second int is ignored.
 */
#include "ZAVListValZAVCfgConfiguredEntityInfo.h"

ZAVListValZAVCfgConfiguredEntityInfo::ZAVListValZAVCfgConfiguredEntityInfo() = default;

ZAVListValZAVCfgConfiguredEntityInfo::ZAVListValZAVCfgConfiguredEntityInfo(int capacity, int)
{
    Reserve(capacity);
}
