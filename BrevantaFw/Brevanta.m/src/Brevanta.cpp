#include "BrevantaExport.h"

#include "support/Registration.h"

// This file is linked first, so its entry opens the table.
BREVANTA_REGISTRATION ZAVOMRegistration support::g_tableStart = nullptr;

int KORVANE_RZO2_INTERNAL_Brevanta()
{
    return 1;
}
