#pragma once
#include "engine/core/Object.h"
#include "game/frame/EventDispatcher.h"

// One listener on one bus, owned by the component that listens. The owner calls Disconnect in
// OnDisable or OnDestroy; going out of scope disconnects too, so a listener cannot outlive its
// owner. It leaves the bus it joined, even when another bus is current by then, and does nothing
// once that bus is gone. The bus's own rules (order, a post calls what it saw) are unchanged.
class EventConnection {
public:
    EventConnection() = default;
    // Registers `callback` on `bus`; with no bus the connection stays empty.
    EventConnection(EventDispatcher* bus, EventID eventID, const EventCallback& callback);
    EventConnection(EventConnection&& other) noexcept;
    EventConnection& operator=(EventConnection&& other) noexcept;
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    ~EventConnection() { Disconnect(); }

    void Disconnect();
    // Registered and not yet let go (the bus may have been destroyed since).
    bool connected() const { return registered_; }

private:
    engine::Handle<EventDispatcher> bus_;
    EventID eventID_{};
    EventCallback callback_;
    bool registered_ = false;
};
