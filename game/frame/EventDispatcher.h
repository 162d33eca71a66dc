#pragma once
#include <any>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Delegate.h"
#include "game/frame/BadgeData.h"
#include "game/frame/EventID.h"
#include "game/frame/UnloadableSingleton.h"

// The parameter of a post: empty, a value (int, float, bool, an enumeration, a string) or an
// object of the game, held in a std::any; listeners read it with std::any_cast.
using EventParam = std::any;
// Identity is (object, method), so a listener removes exactly what it registered.
using EventCallback = engine::Delegate<void(engine::Component* sender, const EventParam& param)>;

// The event bus of the current scene: callbacks per event id, called in registration order.
// Registrations live as long as the scene's bus.
class EventDispatcher : public UnloadableSingleton<EventDispatcher> {
    HELLAS_COMPONENT(EventDispatcher)
public:
    void RegisterListener(EventID eventID, const EventCallback& callback);
    void PostEvent(engine::Component* sender, EventID eventID, const EventParam& param = {});
    void RemoveListener(EventID eventID, const EventCallback& callback);

    // Posted on the scene's bus (not on the object it is called on); nothing without a bus.
    static void UpdateBadge(engine::Component* sender, BadgeType type, bool isActive);
    static void UpdateBadge(engine::Component* sender, BadgeType type, std::int32_t number);

private:
    struct Listener {
        EventCallback callback;
        std::uint64_t serial = 0;  // registration order; a post calls what it saw when it began
    };
    std::vector<Listener>* Find(EventID eventID);
    bool TakeSnapshot(EventID eventID, std::vector<std::uint64_t>& out);

    std::map<EventID, std::vector<Listener>> listenerDictionary;
    std::uint64_t nextSerial_ = 1;
    // One buffer per nesting depth, so posts do not allocate once warmed up.
    std::vector<std::vector<std::uint64_t>> snapshots_;
    std::size_t depth_ = 0;
    // Several events (money, population, panels) often have nobody listening: said once per
    // event on this bus, not at every post.
    std::set<EventID> reportedUnheard_;
};

// Posts on the scene's bus from any component; skipped when the loaded scenes have no bus.
struct EventDispatcherExtension {
    static void PostEvent(engine::Component* sender, EventID eventID, const EventParam& param = {});
};
