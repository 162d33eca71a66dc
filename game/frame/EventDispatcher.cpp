/*
 * Keeps a list of callbacks per event id and calls them when that event is posted. Listeners carry
 * rising serials, so each list stays sorted by serial. A post first copies the serials of the
 * current listeners, then looks each one up again just before calling it, which lets callbacks
 * register, remove or post while the post is still running. The static helpers at the end find the
 * current bus and do nothing without one.
 */
#include "game/frame/EventDispatcher.h"

#include <algorithm>
#include <exception>

#include "engine/text/StringFormat.h"
#include "game/frame/Log.h"

HELLAS_REGISTER_COMPONENT(EventDispatcher, engine::Component)

void EventDispatcher::RegisterListener(EventID eventID, const EventCallback& callback) {
    if (!callback) {
        Log::Error(engine::Format("AddListener, event {0}, callback = null !!", ToString(eventID)));
        return;
    }
    // New serials are higher than all earlier ones and go in at the back, which keeps the list
    // sorted for the binary search in PostEvent. Duplicates are kept: a callback registered twice
    // is called twice.
    listenerDictionary[eventID].push_back(Listener{callback, nextSerial_++});
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
    if (!callback) {
        Log::Error(engine::Format("RemoveListener, event {0}, callback = null !!", ToString(eventID)));
        return;
    }
    auto it = listenerDictionary.find(eventID);
    if (it == listenerDictionary.end()) {
        Log::Warning(engine::Format("RemoveListener, event : {0}, no listener found", ToString(eventID)));
        return;
    }
    auto& list = it->second;
    // Takes out the first match only, so a callback registered twice needs two removals.
    auto found = std::find_if(list.begin(), list.end(), [&](const Listener& l) { return l.callback == callback; });
    if (found == list.end()) return;
    list.erase(found);
    // No empty list stays in the map, so a null from Find means that nobody listens.
    if (list.empty()) listenerDictionary.erase(it);
}

std::vector<EventDispatcher::Listener>* EventDispatcher::Find(EventID eventID) {
    auto it = listenerDictionary.find(eventID);
    return it == listenerDictionary.end() ? nullptr : &it->second;
}

bool EventDispatcher::TakeSnapshot(EventID eventID, std::vector<std::uint64_t>& out) {
    out.clear();
    std::vector<Listener>* list = Find(eventID);
    if (!list) return false;
    for (const Listener& l : *list) out.push_back(l.serial);
    return true;
}

void EventDispatcher::PostEvent(engine::Component* sender, EventID eventID, const EventParam& param) {
    if (!sender || sender->IsDestroyed()) {
        Log::Error(engine::Format("PostEvent, event {0}, sender = null !!", ToString(eventID)));
        return;
    }
    // Slot 0 serves the outermost post, slot 1 a post made from one of its callbacks; sharing a
    // slot would overwrite serials still being walked.
    if (snapshots_.size() <= depth_) snapshots_.resize(depth_ + 1);
    // Index, not reference: a nested post may grow the outer vector.
    const std::size_t slot = depth_;
    if (!TakeSnapshot(eventID, snapshots_[slot])) {
        if (reportedUnheard_.insert(eventID).second)
            Log::Info(engine::Format("PostEvent, event : {0}, no listener for this event", ToString(eventID)));
        return;
    }
    ++depth_;
    for (std::size_t i = 0; i < snapshots_[slot].size(); ++i) {
        const std::uint64_t serial = snapshots_[slot][i];
        // The list may have been changed, dropped or made anew by earlier callbacks.
        std::vector<Listener>* list = Find(eventID);
        if (!list) break;
        // With serials 4, 5 and 6 in the snapshot, a callback 4 that removes 5 makes the search
        // for 5 land on 6, and the mismatch skips it. A listener added meanwhile is not in the
        // snapshot and waits for the next post.
        auto it = std::lower_bound(list->begin(), list->end(), serial,
                                   [](const Listener& l, std::uint64_t s) { return l.serial < s; });
        if (it == list->end() || it->serial != serial) continue;
        if (!it->callback.IsAlive()) {
            // Its object is gone without removing itself: never call into a destroyed object.
            list->erase(it);
            if (list->empty()) listenerDictionary.erase(eventID);
            continue;
        }
        // A copy: the callback may remove itself, which would free the stored one mid-call.
        EventCallback call = it->callback;
        // A throwing callback must not keep later listeners from being called or skip the --depth_
        // below.
        try {
            call(sender, param);
        } catch (const std::exception& e) {
            Log::Warning(engine::Format("Error when PostEvent : {0}, message : {1}", ToString(eventID), e.what()));
            Log::Exception(e);
        } catch (...) {
            Log::Warning(engine::Format("Error when PostEvent : {0}, message : {1}", ToString(eventID), "unknown exception"));
        }
    }
    --depth_;
}

void EventDispatcher::UpdateBadge(engine::Component* sender, BadgeType type, bool isActive) {
    UpdateBadge(sender, type, static_cast<std::int32_t>(isActive ? 1 : 0));
}

void EventDispatcher::UpdateBadge(engine::Component* sender, BadgeType type, std::int32_t number) {
    EventDispatcher* bus = Instance();
    if (!bus) return;
    // Listeners have to any_cast the parameter to BadgeData, also after the bool overload, which
    // arrives here as 1 or 0.
    bus->PostEvent(sender, EventID::UpdateBadge, BadgeData{type, number});
}

void EventDispatcherExtension::PostEvent(engine::Component* sender, EventID eventID, const EventParam& param) {
    EventDispatcher* bus = EventDispatcher::Instance();
    if (!bus) return;
    bus->PostEvent(sender, eventID, param);
}
