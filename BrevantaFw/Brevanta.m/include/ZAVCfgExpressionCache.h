#pragma once

#include "BrevantaExport.h"

#include <memory>

class ZAVCfgExpressionCacheImpl;

/// Owns the effectivities or applicabilities of one fetch, as they were then: to see later changes, fetch again. A
/// handle can be moved and not copied. Reads change the cache, so it is for one thread at a time.
class BREVANTA_EXPORT ZAVCfgExpressionCache {
public:
    /// Takes the cache over. The read operations refuse a handle without one.
    explicit ZAVCfgExpressionCache(ZAVCfgExpressionCacheImpl* cache = nullptr);
    ZAVCfgExpressionCache(ZAVCfgExpressionCache&&) noexcept;
    /// Frees the cache that this handle had.
    ZAVCfgExpressionCache& operator=(ZAVCfgExpressionCache&&) noexcept;
    virtual ~ZAVCfgExpressionCache();

    /// For the module's own use.
    std::unique_ptr<ZAVCfgExpressionCacheImpl> m_pImpl;
};
