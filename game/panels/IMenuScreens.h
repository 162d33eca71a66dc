#pragma once
#include "engine/core/Component.h"
#include "game/frame/Installed.h"

// What the shared popups and the battle's result popups ask of the menu scene (game/ui). With no
// menu linked in, a popup holds nothing back and the battle leaves the menu as it opens.
class IMenuScreens : public Installed<IMenuScreens> {
public:
    virtual ~IMenuScreens() = default;
    // The loaded menu's home screen, which a message popup keeps from taking input; null with no menu.
    virtual engine::Component* HomeScreen() = 0;
    // The next menu start opens the Olympus panel instead of the home screen.
    virtual void OpenOlympusOnReturn() = 0;
};
