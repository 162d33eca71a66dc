#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/ChestConfigScriptableObject.h"
#include "game/defs/TreasureItems.h"
#include "game/defs/TroopClothSets.h"
#include "game/defs/UnitEnums.h"
#include "game/panels/Panel.h"

// The treasure chest panel: a 3D chest drawn by its own camera into a texture shown under the
// buttons. Opening one shakes the chest, swings its lid, flies the camera in while the backdrop
// darkens, then draws a tier and three different contents, pays them at once and shows them in
// three slots, until the player opens the next chest or claims.
class PanelChest : public Panel {
    HELLAS_COMPONENT(PanelChest)
public:
    static void Reflect(engine::TypeBuilder<PanelChest>& t) {
        t.Field("contextParent", &PanelChest::contextParent)
            .Field("contextCam", &PanelChest::contextCam)
            .Field("activeCamPos", &PanelChest::activeCamPos)
            .Field("activeCamEuler", &PanelChest::activeCamEuler)
            .Field("chestObject", &PanelChest::chestObject)
            .Field("bgOpenChest", &PanelChest::bgOpenChest)
            .Field("psGodRay", &PanelChest::psGodRay)
            .Field("psSunShines", &PanelChest::psSunShines)
            .Field("itemsGroup", &PanelChest::itemsGroup)
            .Field("buttonOpen", &PanelChest::buttonOpen)
            .Field("buttonClaim", &PanelChest::buttonClaim);
    }

    static constexpr const char* Source = "treasure_chest";
    static constexpr float DuplicateCoinShare = 0.25f;
    static constexpr float RefreshInterval = 0.1f;
    // Rounds of the tier walk before the draw settles on the first tier that has a chance.
    static constexpr int MaxDrawRounds = 1000;
    static constexpr int ItemsPerChest = 3;

    // The lucky point of this run; it starts at 0 with every run and is never saved.
    static inline std::int32_t CurrentLuckyPoint = 0;
    // The saved star points toward the next chest.
    static std::int32_t CurrentStarPoint();
    static void SetCurrentStarPoint(std::int32_t value);

    engine::Handle<engine::GameObject> contextParent;
    engine::Handle<engine::Camera> contextCam;
    engine::Vector3 defaultCamPos;
    engine::Quaternion defaultCamRot = engine::Quaternion::identity;
    engine::Vector3 activeCamPos;
    engine::Vector3 activeCamEuler;
    // Its child 1 is the lid; it carries the idle animation.
    engine::Handle<engine::GameObject> chestObject;
    engine::Handle<engine::GameObject> bgOpenChest;
    engine::Handle<engine::ParticleSystem> psGodRay;
    engine::Handle<engine::ParticleSystem> psSunShines;
    // Children 0, 2 and 4 are the result slots.
    engine::Handle<engine::GameObject> itemsGroup;
    engine::Handle<engine::Button> buttonOpen;
    engine::Handle<engine::Button> buttonClaim;
    bool showingResult = false;
    std::shared_ptr<ChestConfigScriptableObject> chestConfig;

    using Contents = std::vector<std::pair<TreasureItems, std::int32_t>>;
    // One chest's contents in the order drawn: three different kinds of one tier (fewer, with an
    // error, when the tier has fewer kinds); empty when there is no tier to draw.
    Contents RandomTreasureItems();
    // Draws, pays and shows one chest; nothing while a result is shown or with no chest left.
    void FillItems();
    // Pays one costume piece: the set for a troop kind that lacks it, else a quarter of the set's
    // price in coins. The icon to show.
    std::string UnlockCloth(engine::GameObject* textOwned, engine::Text* textAmount, const std::string& iconName,
                            TreasureItems item, UnitType unitType, TroopClothSets clothSet);
    engine::Routine OpenChest();
    // Open is pressable exactly while chests are left.
    void IEUpdateUI();

    void OnClickOpen();
    void OnClickClaim();
    bool IsOpening() const { return opening_.IsRunning(); }

    // The icon name of a content kind, as the chest configuration's sprites are named.
    static std::string IconName(TreasureItems item);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The closed chest with its buttons, the camera at rest and nothing shown.
    void ResetScene();
    void ShowClosedChest();
    void SetOpenLabel(const char* term);
    void SetSunshine(bool shown);
    void SetGodRay(bool shown);
    void SetBackdropAlpha(float alpha);
    float BackdropAlpha() const;
    std::shared_ptr<engine::Sprite> IconSprite(const std::string& name) const;

    engine::RoutineHandle opening_;
};
