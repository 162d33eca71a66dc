#pragma once

// The one implementation of an interface that a lower floor uses and a floor above provides:
// the floor above installs it at start-up; with none installed the lower floor does without.
template <class Interface>
class Installed {
public:
    static Interface* Current() { return Slot(); }
    // Null takes it out again (a test puts back what it replaced).
    static void Install(Interface* implementation) { Slot() = implementation; }
    // Installs one lasting object of `Implementation`; for the initializer of a namespace-scope
    // constant of the floor above, so that linking that floor installs it.
    template <class Implementation>
    static bool InstallStatic() {
        static Implementation implementation;
        Install(&implementation);
        return true;
    }

private:
    static Interface*& Slot() {
        static Interface* implementation = nullptr;
        return implementation;
    }
};
