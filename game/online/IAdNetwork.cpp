/*
 * Keeps the listener list that Notify walks and the process-wide choice of network, falling back
 * to a desktop one.
 */
#include "game/online/IAdNetwork.h"

#include <algorithm>

#include "game/online/DesktopAdNetwork.h"

namespace {

IAdNetwork* installed = nullptr;

}  // namespace

// Null and repeated listeners are ignored, so one notice reaches a subscriber once.
void IAdNetwork::AddListener(IAdNetworkListener* listener) {
    if (listener && !IsListening(listener)) listeners_.push_back(listener);
}

void IAdNetwork::RemoveListener(IAdNetworkListener* listener) { std::erase(listeners_, listener); }

bool IAdNetwork::IsListening(const IAdNetworkListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

IAdNetwork& IAdNetwork::Current() {
    static DesktopAdNetwork desktop;
    return installed ? *installed : desktop;
}

void IAdNetwork::Use(IAdNetwork* network) { installed = network; }
