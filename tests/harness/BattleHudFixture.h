#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "harness/BattleFixture.h"

class TroopInputController;
class SlingCamera;
class JoystickArea;
class PopupMagicBook;
class PanelMagicShop;
namespace engine {
class Button;
}

namespace hellas::test {

// The battle fixture with the battle's HUD over it: the steering and tap path built in code, or
// parts of the battle scene's own HUD canvas.
class BattleHudFixture : public BattleFixture {
public:
    // The tap-and-steer path over the fixture's camera: a HUD canvas "BattleUI" whose full-screen,
    // see-through "OverlayPanel" catches taps on the battlefield, a "HudButton" over it, and a
    // TroopInputController with a small ring of rays. With the battle camera, a SlingCamera
    // (strip -30..30, standing at x = 0) on the main camera with its "Steering" controls:
    // "Joystick" (with "Ring" and "Knob"), "Attack", "Release" and "Spell0".."Spell2" (each an
    // "Icon" and a "Fill").
    struct InputPath {
        TroopInputController* input = nullptr;
        SlingCamera* sling = nullptr;
        JoystickArea* joystick = nullptr;
        engine::GameObject* ui = nullptr;
        engine::GameObject* overlay = nullptr;
        engine::Button* hudButton = nullptr;
    };
    InputPath AddInputPath(bool withBattleCamera);
    // The battle scene's HUD canvas ("BattleUI", with its canvas and scaler) holding only the
    // listed children as the scene file lays them out, and with `withPanels` the scene's shared
    // panels ("PanelController"), added to the test's scene at a 1920x1080 screen.
    engine::GameObject* AddBattleHud(std::initializer_list<std::string> children, bool withPanels = true);
    // The battle scene's HUD canvas "BattleUI" as the scene file lays it out, with only the
    // named children of it (such as "SpawnBar"), so its objects keep their paths
    // ("BattleUI/SpawnBar/..."). None, with a test failure, when the file or a child is missing.
    engine::GameObject* LoadBattleUI(const std::vector<std::string>& children);
    // The battle HUD's book bag and book popup as the battle scene has them ("BattleUI/MagicBook",
    // the popup closed) on a canvas "BattleUI" of the battle's reference size, with a panel
    // controller whose magic shop is closed. The bag wakes at once, so the first cooldowns run.
    PopupMagicBook* AddMagicBookUI();
    PanelMagicShop* magicShop = nullptr;
};

}  // namespace hellas::test
