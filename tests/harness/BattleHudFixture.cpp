/*
 * Puts a battle HUD into the test's world by one of four routes. One builds the tap and steering
 * controls in code from the small rect, image and button helpers. Two cut the battle scene's JSON
 * down to the wanted pieces and hand the result to the scene loader. The last instantiates the
 * magic book template under a canvas made here. Each route makes a root named "BattleUI", and the
 * two scene routes find theirs again by that name, so using more than one in a test leaves the
 * name ambiguous.
 */
#include "harness/BattleHudFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/OverlayPanel.h"
#include "game/battle/SlingCamera.h"
#include "game/panels/JoystickArea.h"
#include "game/panels/PanelController.h"
#include "game/ui/PanelMagicShop.h"
#include "game/ui/PopupMagicBook.h"
#include "game/units/Troop.h"  // before the input controller, whose header leans on it
#include "game/units/TroopInputController.h"

namespace hellas::test {

namespace {
// The rect is added before position and size are set, and the image and button helpers build on
// its object, so rect, image and button end up as components of one object.
engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                                engine::Vector2 size) {
    auto* g = engine::GameObject::Create(name, parent);
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(centre);
    return rt;
}
engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vector2 centre,
                         engine::Vector2 size, engine::Color color) {
    auto* img = MakeRect(parent, name, centre, size)->gameObject()->AddComponent<engine::Image>();
    img->color = color;
    return img;
}
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, engine::Vector2 centre) {
    engine::Image* img = MakeImage(parent, name, centre, {140, 140}, {0.5f, 0.4f, 0.2f, 1});
    return img->gameObject()->AddComponent<engine::Button>();
}
// With the anchors on the parent's corners, sizeDelta is added to the parent's size, so it must be
// zero for an exact fit: over a 1920 wide parent, 0 gives 1920 while a leftover 140 would give
// 2060.
void FullScreen(engine::RectTransform* rt) {
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->SetAnchoredPosition({0, 0});
}
}  // namespace

BattleHudFixture::InputPath BattleHudFixture::AddInputPath(bool withBattleCamera) {
    InputPath path;
    path.ui = engine::GameObject::Create("BattleUI");
    path.ui->AddComponent<engine::RectTransform>();
    auto* canvas = path.ui->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 50;
    path.ui->AddComponent<engine::CanvasScaler>();

    // Zero alpha keeps the image unseen, and its zero size is replaced by the stretch below. It is
    // made before the button, which makes the button the later sibling.
    engine::Image* overlay = MakeImage(path.ui, "OverlayPanel", {0, 0}, {0, 0}, {0, 0, 0, 0});
    FullScreen(overlay->rectTransform());
    overlay->gameObject()->AddComponent<OverlayPanel>();
    path.overlay = overlay->gameObject();
    path.hudButton = MakeButton(path.ui, "HudButton", {600, 300});

    if (withBattleCamera) {
        // A bare rect without an image: it groups the steering controls under one object, which
        // the sling camera takes as its miscLayer.
        engine::RectTransform* steering = MakeRect(path.ui, "Steering", {0, 0}, {0, 0});
        FullScreen(steering);
        engine::Image* area = MakeImage(steering->gameObject(), "Joystick", {-700, -300}, {400, 400}, {1, 1, 1, 0.1f});
        path.joystick = area->gameObject()->AddComponent<JoystickArea>();
        path.joystick->joystickArea.Reset(area->rectTransform());
        path.joystick->joystickOuter.Reset(MakeImage(area->gameObject(), "Ring", {0, 0}, {200, 200}, {1, 1, 1, 0.5f}));
        path.joystick->joystickInner.Reset(MakeImage(area->gameObject(), "Knob", {0, 0}, {80, 80}, {1, 1, 1, 1}));

        path.sling = camera->gameObject()->AddComponent<SlingCamera>();
        // Halfway along the strip: -30 + 0.5 * 60 = 0, which matches the camera standing at x = 0.
        path.sling->NormalizedPosition = 0.5f;
        path.sling->miscLayer.Reset(steering->gameObject());
        path.sling->joyStickArea.Reset(path.joystick);
        path.sling->buttonAttack.Reset(MakeButton(steering->gameObject(), "Attack", {750, -350}));
        path.sling->buttonDropSelection.Reset(MakeButton(steering->gameObject(), "Release", {750, -150}));
        for (int i = 0; i < 3; ++i) {
            // The three buttons stand 160 apart at x = 300, 460 and 620; being 140 wide, they
            // leave a gap of 20 between neighbours.
            engine::Button* spell = MakeButton(steering->gameObject(), "Spell" + std::to_string(i),
                                               {300.0f + 160.0f * static_cast<float>(i), -400});
            MakeImage(spell->gameObject(), "Icon", {0, 0}, {120, 120}, {1, 1, 1, 1});
            engine::Image* fill = MakeImage(spell->gameObject(), "Fill", {0, 0}, {140, 140}, {0, 0, 0, 0.5f});
            fill->type = engine::Image::Type::Filled;
            // The fill covers the whole 140 by 140 button and is made after the icon, so as a
            // raycast target it would take the taps meant for the button.
            fill->raycastTarget = false;
            path.sling->buttonCastSpell.emplace_back(spell);
        }
    }

    auto* inputGo = engine::GameObject::Create("TroopInputController");
    // Kept inactive until the radius and the camera reference are set, so that whatever runs on
    // activation finds them in place.
    inputGo->SetActive(false);
    path.input = inputGo->AddComponent<TroopInputController>();
    path.input->mouseEnsureRadius = 0.02f;
    // Without the battle camera, path.sling and path.joystick stay null and the controller's
    // camera reference is left unset.
    if (path.sling) path.input->slingCamera.Reset(path.sling);
    inputGo->SetActive(true);
    return path;
}

engine::GameObject* BattleHudFixture::AddBattleHud(std::initializer_list<std::string> children, bool withPanels) {
    // Set before the load, so the canvas and its scaler come up at this screen size.
    engine::Screen::SetResolution(1920, 1080, false);
    const std::string file = GameResources() + "/Scenes/Battle.scene";
    std::ifstream in(file);
    const engine::Json scene = engine::Json::parse(in);
    engine::Json objects = engine::Json::array();
    for (const engine::Json& object : scene.at("objects")) {
        const std::string name = object.value("name", "");
        // The shared panels are taken over whole, while every root other than these two is
        // dropped. The file's order of roots is kept.
        if (name == "PanelController" && withPanels) objects.push_back(object);
        if (name != "BattleUI") continue;
        // A copy of the whole object: only its components and children are replaced below, and its
        // other keys reach the loader as they are in the file.
        engine::Json hud = object;
        // The HUD's own controller points at children a test may have left out.
        engine::Json kept = engine::Json::array();
        for (const engine::Json& c : object.at("components"))
            if (c.value("$type", "") != "BattlefieldUIController") kept.push_back(c);
        hud["components"] = kept;
        engine::Json picked = engine::Json::array();
        // Walks the file's children rather than the caller's list, so siblings keep the scene's
        // order whatever order the names were given in. A name that matches nothing is passed over
        // without a failure.
        for (const engine::Json& child : object.at("children"))
            if (std::find(children.begin(), children.end(), child.value("name", "")) != children.end())
                picked.push_back(child);
        hud["children"] = picked;
        objects.push_back(hud);
    }
    engine::SceneLoader::LoadScene(engine::Json{{"objects", objects}}, file, *world().ActiveScene());
    return Find("BattleUI");
}

engine::GameObject* BattleHudFixture::LoadBattleUI(const std::vector<std::string>& children) {
    const std::string file = GameResources() + "/Scenes/Battle.scene";
    std::string text;
    if (!engine::FileSystem::ReadAllText(file, text)) {
        ADD_FAILURE() << "cannot read " << file;
        return nullptr;
    }
    engine::Json scene = engine::Json::parse(text);
    engine::Json* ui = nullptr;
    // The pointer refers into the parsed scene, which therefore has to outlive it and is not
    // changed while it is in use.
    for (engine::Json& o : scene["objects"])
        if (o.value("name", "") == "BattleUI") ui = &o;
    if (!ui) {
        ADD_FAILURE() << "no BattleUI in " << file;
        return nullptr;
    }
    engine::Json kept = engine::Json::array();
    // Walks the caller's names, so here siblings follow the order of the list, unlike in
    // AddBattleHud. A name that is not found records a failure, but the remaining children are
    // still loaded and the canvas is returned.
    for (const std::string& name : children) {
        bool found = false;
        for (const engine::Json& c : (*ui)["children"])
            if (c.value("name", "") == name) {
                kept.push_back(c);
                found = true;
            }
        if (!found) ADD_FAILURE() << "no BattleUI/" << name << " in " << file;
    }
    // Its other references point at objects left out.
    engine::Json canvas = {{"name", "BattleUI"}, {"children", kept}, {"components", engine::Json::array()}};
    for (const engine::Json& c : (*ui)["components"])
        if (c.value("$type", "") != "BattlefieldUIController") canvas["components"].push_back(c);
    // The new root holds just a name, the chosen children and the filtered components; other keys
    // of the scene's object are not carried over.
    engine::Json doc = {{"objects", engine::Json::array({canvas})}};
    engine::SceneLoader::LoadScene(doc, file, *engine::SceneManager::GetActiveScene());
    return Find("BattleUI");
}

PopupMagicBook* BattleHudFixture::AddMagicBookUI() {
    auto* panels = engine::GameObject::Create("PanelController");
    panels->SetActive(false);
    auto* shopGo = engine::GameObject::Create("PanelMagicShop", panels);
    // The shop's own active flag stays off, so activating the parent below leaves the shop closed.
    // The controller gets its reference to the shop before that activation.
    shopGo->SetActive(false);
    magicShop = shopGo->AddComponent<PanelMagicShop>();
    panels->AddComponent<PanelController>()->magicShop.Reset(magicShop);
    panels->SetActive(true);

    auto* ui = engine::GameObject::Create("BattleUI");
    ui->AddComponent<engine::Canvas>()->sortingOrder = 50;
    auto* scaler = ui->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    // The panel controller is already active at this point, before the book wakes under the active
    // canvas. When the template cannot be loaded the result is null, with the panels and the empty
    // canvas left in the world.
    engine::GameObject* source = engine::Resources::LoadTemplate("UI/BattleMagicBook");
    if (!source) return nullptr;
    engine::GameObject* book = engine::GameObject::Instantiate(source, ui);
    // The instance is renamed so that it is reached as "BattleUI/MagicBook", whatever the
    // template's root is called.
    book->SetName("MagicBook");
    engine::GameObject* popup = book->Find("PopupMagicBook");
    return popup ? popup->GetComponent<PopupMagicBook>() : nullptr;
}

}  // namespace hellas::test
