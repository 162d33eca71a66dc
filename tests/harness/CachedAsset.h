#pragma once
#include <memory>
#include <string>

#include "game/data/BaseData.h"

namespace hellas::test {

// Puts `data` in the cached loader in place of the asset at `path`, until the cache is cleared.
template <class T>
void ServeCached(const std::string& path, std::shared_ptr<T> data) {
    BaseData::BaseObjectCache::Entry entry;
    entry.object = std::move(data);
    entry.kind = typeid(T);
    entry.recordType = &T::StaticType();
    BaseData::Instance().objectDataCache.mapObjectCache.insert_or_assign(path, entry);
}

}  // namespace hellas::test
