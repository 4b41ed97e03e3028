/*
 * Constructs the list, reserving capacity when given one; the unnamed int is unused.
 */
#include "ZAVListValZAVCfgFilterableEffKind.h"

ZAVListValZAVCfgFilterableEffKind::ZAVListValZAVCfgFilterableEffKind() = default;

ZAVListValZAVCfgFilterableEffKind::ZAVListValZAVCfgFilterableEffKind(int capacity, int)
{
    Reserve(capacity);
}
