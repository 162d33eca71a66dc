// Game code lives in the global namespace; only the engine has one (engine::).
#pragma once

// Base of the plain services that live for the whole process: made on first use, never
// released or replaced, so references to them stay valid until exit.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance) instance = new T();
        return *instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

    static inline T* instance = nullptr;
};
