#pragma once
#include <string>
#include <vector>

#include "game/data/BaseItem.h"

// Items that come from outside the game (server answers, gift codes, remote offers) are checked
// here before they are granted: a kind the game knows, an id it has, and a quantity above 0
// where the grant adds it. The tester unlocks stay grantable.
class ItemCheck {
public:
    // Why the game has no such item (unknown kind, id out of range), or empty.
    static std::string UnknownItem(const BaseItem& item);
    // Why an item from outside cannot be granted, or empty when it can.
    static std::string Fault(const BaseItem& item);
    static bool IsGrantable(const BaseItem& item) { return Fault(item).empty(); }

    // The grantable items in their order; each one left out is logged with `origin` (the
    // answer or offer it came from).
    template <class T>
    static std::vector<T> Grantable(const std::vector<T>& items, const std::string& origin) {
        std::vector<T> kept;
        kept.reserve(items.size());
        for (const T& item : items) {
            const std::string why = Fault(item);
            if (why.empty())
                kept.push_back(item);
            else
                LogSkipped(item, origin, why);
        }
        return kept;
    }

    // The item as messages name it.
    static std::string Describe(const BaseItem& item);

private:
    static void LogSkipped(const BaseItem& item, const std::string& origin, const std::string& why);
};
