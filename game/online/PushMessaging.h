#pragma once
#include <string>

#include "engine/core/Delegate.h"

// The phone's push messaging: a device token and incoming messages. A desktop has no push
// service, so nothing here fires by itself; tests raise the notices by hand.
class PushMessaging {
public:
    using Handler = engine::Delegate<void(const std::string&)>;

    static void AddTokenReceived(const Handler& handler);
    static void RemoveTokenReceived(const Handler& handler);
    static void AddMessageReceived(const Handler& handler);
    static void RemoveMessageReceived(const Handler& handler);

    static void RaiseTokenReceived(const std::string& token);
    // `from` is the message's sender.
    static void RaiseMessageReceived(const std::string& from);
};
