/*
 * Defines the handle's constructor, moves and destructor here, where the included implementation
 * header makes the class behind m_pImpl complete.
 */
#include "ZAVCfgExpressionCache.h"

#include "ZAVCfgExpressionCacheImpl.h"

ZAVCfgExpressionCache::ZAVCfgExpressionCache(ZAVCfgExpressionCacheImpl* cache) : m_pImpl(cache) {}
ZAVCfgExpressionCache::ZAVCfgExpressionCache(ZAVCfgExpressionCache&&) noexcept = default;
ZAVCfgExpressionCache& ZAVCfgExpressionCache::operator=(ZAVCfgExpressionCache&&) noexcept = default;
ZAVCfgExpressionCache::~ZAVCfgExpressionCache() = default;
