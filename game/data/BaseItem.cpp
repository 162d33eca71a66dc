/*
 * Turns item points into a weighted draw. BuildCache orders the items and gives each the share of
 * points before it, and DrawAt takes the last item in that order whose share is not above v.
 * Points 3 and 1 get shares 0 and 0.75, so 0.5 draws the first and 0.8 the second. Editing points
 * without changing the number of items keeps the old shares in use.
 */
#include "game/data/BaseItem.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "game/frame/Log.h"

HELLAS_REGISTER_RECORD(BaseItem)
HELLAS_REGISTER_RECORD(RandomItem)
HELLAS_REGISTER_RECORD(ListBaseItem)
HELLAS_REGISTER_RECORD(ListRandomItem)
HELLAS_REGISTER_RECORD(GiftItem)
HELLAS_REGISTER_RECORD(ListGiftItem)

void ListRandomItem::BuildCache() {
    itemsCache.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) itemsCache[i] = i;
    // Ascending then reversed: highest points first.
    std::stable_sort(itemsCache.begin(), itemsCache.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].point < items[b].point; });
    // Reversing also flips ties: of two items with equal points, the later one in the list comes
    // first.
    std::reverse(itemsCache.begin(), itemsCache.end());
    // Summed as a double so that large points cannot overflow a 32-bit integer.
    double sum = 0.0;
    for (const RandomItem& item : items) sum += item.point;
    if (sum <= 0.0) {
        Log::Error("sum rate point error");
        return;
    }
    const float total = static_cast<float>(sum);
    float share = 0.0f;
    for (std::size_t index : itemsCache) {
        items[index].RatePercent = share;
        share += static_cast<float>(items[index].point) / total;
    }
}

RandomItem* ListRandomItem::DrawAt(float v) {
    if (items.empty()) return nullptr;
    if (itemsCache.size() != items.size()) BuildCache();
    std::size_t chosen = 0;
    for (std::size_t i = itemsCache.size(); i-- > 0;) {
        if (items[itemsCache[i]].RatePercent <= v) {
            chosen = i;
            break;
        }
    }
    return &items[itemsCache[chosen]];
}

RandomItem* ListRandomItem::RandomReward() { return DrawAt(engine::Random::value()); }

std::vector<BaseItem> ListRandomItem::RandomRewards(int count) {
    std::vector<BaseItem> out;
    const int n = std::min(count, static_cast<int>(items.size()));
    // Each drawn item is sliced to a BaseItem, which drops its points and share.
    for (int i = 0; i < n; ++i)
        if (RandomItem* item = RandomReward()) out.push_back(*item);
    return out;
}
