/*
 * Keeps two separate handler lists, one for device tokens and one for messages, and forwards each
 * public call to the matching list. Raising calls the handlers at once, in the order they were
 * added.
 */
#include "game/online/PushMessaging.h"

#include <algorithm>
#include <vector>

namespace {

struct Handlers {
    std::vector<PushMessaging::Handler> list;

    void Add(const PushMessaging::Handler& h) { list.push_back(h); }
    // Drops one match at most: a handler added twice is called twice per notice and needs two
    // removals. An unknown handler is ignored.
    void Remove(const PushMessaging::Handler& h) {
        auto it = std::find(list.begin(), list.end(), h);
        if (it != list.end()) list.erase(it);
    }
    void Raise(const std::string& value) const {
        // A copy: a handler may subscribe or leave while being told.
        const std::vector<PushMessaging::Handler> now = list;
        for (const auto& h : now) h(value);
    }
};

Handlers& Tokens() {
    // Built on first use, so even a static initializer elsewhere can subscribe.
    static Handlers h;
    return h;
}
Handlers& Messages() {
    static Handlers h;
    return h;
}

}  // namespace

void PushMessaging::AddTokenReceived(const Handler& handler) { Tokens().Add(handler); }
void PushMessaging::RemoveTokenReceived(const Handler& handler) { Tokens().Remove(handler); }
void PushMessaging::AddMessageReceived(const Handler& handler) { Messages().Add(handler); }
void PushMessaging::RemoveMessageReceived(const Handler& handler) { Messages().Remove(handler); }
void PushMessaging::RaiseTokenReceived(const std::string& token) { Tokens().Raise(token); }
void PushMessaging::RaiseMessageReceived(const std::string& from) { Messages().Raise(from); }
