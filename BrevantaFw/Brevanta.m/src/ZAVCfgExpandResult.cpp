#include "support/Registration.h"

namespace {

const ZAVOMModuleInfo s_moduleInfo(&support::g_tableStart, &support::g_tableEnd);

} // namespace

ZAVOMModule support::g_module(s_moduleInfo);
