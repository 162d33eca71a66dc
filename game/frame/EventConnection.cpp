/*
 * Pairs one registration on a bus with one removal, tracked by a flag that the constructor sets, a
 * move hands over and Disconnect clears.
 */
#include "game/frame/EventConnection.h"

#include <utility>

EventConnection::EventConnection(EventDispatcher* bus, EventID eventID, const EventCallback& callback)
    : bus_(bus), eventID_(eventID), callback_(callback) {
    // The flag stays false here, so a later Disconnect does nothing.
    if (!bus || !callback) return;
    bus->RegisterListener(eventID, callback);
    registered_ = true;
}

EventConnection::EventConnection(EventConnection&& other) noexcept
    : bus_(other.bus_), eventID_(other.eventID_), callback_(other.callback_), registered_(other.registered_) {
    // Otherwise the moved-from object's destructor would remove the listener that this one now
    // owns.
    other.registered_ = false;
}

EventConnection& EventConnection::operator=(EventConnection&& other) noexcept {
    if (this != &other) {
        // Lets go of the old listener first, while its bus and callback are still at hand to
        // remove it.
        Disconnect();
        bus_ = other.bus_;
        eventID_ = other.eventID_;
        callback_ = other.callback_;
        registered_ = std::exchange(other.registered_, false);
    }
    return *this;
}

void EventConnection::Disconnect() {
    if (!registered_) return;
    registered_ = false;
    if (EventDispatcher* bus = bus_.Get()) bus->RemoveListener(eventID_, callback_);
}
