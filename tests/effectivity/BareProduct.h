#pragma once

#include "harness/Harness.h"

/// A product that has only the parts that a test fits to it.
struct BareProduct : testing::Test {
    /// A new instance with this effectivity.
    ZAVPLMID Fitted(const sample::Expression& where)
    {
        ZAVPLMID instance = sample::AddInstance(repository, product, ZAVPLMID_Null, "Part");
        sample::AddEffectivity(repository, product, instance, where);
        return instance;
    }

    sample::Repository repository;
    ZAVPLMID product = sample::AddReference(repository, "Product");
};
