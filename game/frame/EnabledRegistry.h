#pragma once
#include <algorithm>
#include <vector>

// The enabled implementations of an interface that a lower part of the game asks for, in the
// order they were enabled: Current() is the first still enabled, null with none. A scene switch
// enables the next scene's before it lets go of the old one's, which then hands over.
// Implementations register from their enable step and unregister from their disable step.
template <class I>
class EnabledRegistry {
public:
    static I* Current() { return Enabled().empty() ? nullptr : static_cast<I*>(Enabled().front()); }

protected:
    EnabledRegistry() = default;
    EnabledRegistry(const EnabledRegistry&) = delete;
    EnabledRegistry& operator=(const EnabledRegistry&) = delete;
    // One that goes away still registered leaves nothing dangling behind.
    ~EnabledRegistry() { Unregister(); }

    void Register() {
        if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
    }
    void Unregister() { std::erase(Enabled(), this); }

private:
    static std::vector<EnabledRegistry*>& Enabled() {
        static std::vector<EnabledRegistry*> enabled;
        return enabled;
    }
};
