#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Delegate.h"

// A chain of handlers of one unit notice, called in the order they were added. A handler may add
// or remove handlers while the chain runs: a removed one is skipped at once, an added one joins
// after the call, and the list is never reallocated under a running handler. Calling it copies
// nothing, so a hit costs no allocation.
template <class... A>
class UnitCallback {
public:
    using Handler = engine::Delegate<void(A...)>;

    void Add(const Handler& h) {
        if (!h) return;
        if (depth_ > 0) pending_.push_back(h);
        else entries_.push_back({h, true});
    }
    // The first equal handler.
    void Remove(const Handler& h) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].live && entries_[i].handler == h) {
                entries_[i].live = false;
                Compact();
                return;
            }
        for (std::size_t i = 0; i < pending_.size(); ++i)
            if (pending_[i] == h) {
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void Clear() {
        for (Entry& e : entries_) e.live = false;
        pending_.clear();
        Compact();
    }
    explicit operator bool() const {
        for (const Entry& e : entries_)
            if (e.live) return true;
        return !pending_.empty();
    }

    void operator()(A... args) {
        ++depth_;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].live) entries_[i].handler(args...);
        --depth_;
        Compact();
    }

private:
    struct Entry {
        Handler handler;
        bool live;
    };
    void Compact() {
        if (depth_ > 0) return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < entries_.size(); ++r)
            if (entries_[r].live) {
                if (w != r) entries_[w] = std::move(entries_[r]);
                ++w;
            }
        entries_.resize(w);
        for (Handler& h : pending_) entries_.push_back({std::move(h), true});
        pending_.clear();
    }
    std::vector<Entry> entries_;
    std::vector<Handler> pending_;
    int depth_ = 0;
};
