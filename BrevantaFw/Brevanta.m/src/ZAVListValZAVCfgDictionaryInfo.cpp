/*
 * Constructs the list, optionally reserving capacity; the unnamed int is unused.
 */
#include "ZAVListValZAVCfgDictionaryInfo.h"

ZAVListValZAVCfgDictionaryInfo::ZAVListValZAVCfgDictionaryInfo() = default;

ZAVListValZAVCfgDictionaryInfo::ZAVListValZAVCfgDictionaryInfo(int capacity, int)
{
    Reserve(capacity);
}
