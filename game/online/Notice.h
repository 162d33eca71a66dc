#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Delegate.h"

// A parameterless notice with comparable handlers; handlers whose object is gone are skipped.
class Notice {
public:
    void Add(const engine::Delegate<void()>& handler) { handlers_.push_back(handler); }
    void Remove(const engine::Delegate<void()>& handler) {
        auto it = std::find(handlers_.begin(), handlers_.end(), handler);
        if (it != handlers_.end()) handlers_.erase(it);
    }
    void Raise() const {
        // A copy: a handler may add or remove handlers.
        const std::vector<engine::Delegate<void()>> now = handlers_;
        for (const auto& h : now) h();
    }
    bool Empty() const { return handlers_.empty(); }

private:
    std::vector<engine::Delegate<void()>> handlers_;
};
