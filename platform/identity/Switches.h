#pragma once

#include "system/Environment.h"

/// The platform's switches. Only the presence of a variable counts.
class ZAVCfgInfraServices {
public:
    /// Whether product states and manufacturing plans form trees, and a model can have a main product.
    static unsigned char GetBranchingVar() { return ZAVGetEnv("BREVANTA_BRANCHING") != nullptr; }

    /// Whether an effectivity may keep its evolution and its variant expression apart.
    static unsigned char IsDecouplingActivated() { return ZAVGetEnv("BREVANTA_DECOUPLING") != nullptr; }
};
