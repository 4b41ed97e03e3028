#include "support/Registration.h"

namespace {

const ZAVOMModuleInfo s_moduleInfo(support::g_tableBegin, support::g_tableEnd - 1);

} // namespace

ZAVOMModule support::g_module(s_moduleInfo);
