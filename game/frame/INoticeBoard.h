#pragma once
#include <string>

#include "game/frame/EnabledRegistry.h"

// Where a notice for the player goes (the scene's message popup), for the parts of the game
// below the panels. The scene's keeper of panels registers itself while enabled; with none,
// Current() is null and the notice is not shown.
class INoticeBoard : public EnabledRegistry<INoticeBoard> {
public:
    virtual void ShowNotice(const std::string& title, const std::string& body) = 0;

protected:
    ~INoticeBoard() = default;
};
