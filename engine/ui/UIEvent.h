#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/World.h"

namespace engine {

// The listeners of a UI event (a click, a value change). Listeners run in the order they were
// added; a listener added or removed while the event runs takes effect from the next call. A
// listener bound to a scene object stops once that object is destroyed. What a listener throws
// is logged and the others still run.
template <class... A>
class UIEvent {
public:
    using Listener = Delegate<void(A...)>;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    // Any callable; it can only be removed with RemoveAllListeners.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, A...> && !std::is_same_v<std::decay_t<F>, Listener>>>
    void AddListener(F&& f) {
        listeners_.push_back(Listener::Anonymous(std::forward<F>(f)));
    }
    // Removes the first listener equal to `listener`.
    void RemoveListener(const Listener& listener) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (*it == listener) {
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(A... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) World::Guard("UI event listener", nullptr, [&] { l(args...); });
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
