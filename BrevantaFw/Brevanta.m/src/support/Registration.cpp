#include "support/Registration.h"

// This file is linked last, so its entry closes the table.
BREVANTA_REGISTRATION ZAVOMRegistration support::g_tableEnd = nullptr;
