#pragma once
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/defs/MagicBookType.h"
#include "game/ui/MagicBookItemUI.h"
#include "game/panels/Panel.h"

class Troop;

// The battle's magic book popup: one button per book in stock under "Content" (a button's place
// among its siblings is its book) and the magic shop button last.
class PopupMagicBook : public Panel {
    HELLAS_COMPONENT(PopupMagicBook)
public:
    static void Reflect(engine::TypeBuilder<PopupMagicBook>& t);
    static constexpr int BookCount = 9;

    std::vector<engine::Handle<engine::Button>> buttonsItem;
    std::vector<engine::Handle<MagicBookItemUI>> magicBookItems;
    int activeBtnCount = 0;

    void RefreshButtons(bool anim);
    // Book `index` back to a full cooldown of its record's length.
    void UpdateCooldown(int index);
    void UpdateFirstCooldown();
    // Casts the book, restarts its cooldown and posts UseMagicBook.
    void ImplementBook(int index);
    void CloseMe();
    engine::Routine PauseUntilShopClose();

    // The two routines of the rain and the crowd; they run on the unit manager's object, since
    // the popup closes right after the cast.
    HELLAS_FREE_ROUTINE static engine::Routine SpawnArrowRainning();
    HELLAS_FREE_ROUTINE static engine::Routine SpawnCrowdingAllies(float numberBowman, float numberHoplite, float numberCyclops);
    // What one falling arrow does where it lands.
    static void ArrowArrived(const engine::PooledHandle<Troop>& target, const engine::Vector3& point);

    // The saved stock of book `index`; a record written before all nine books existed reads 0.
    static int Stock(int index);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClickBook(engine::Button* button);
    void OnClickShop();
    void SetShopPause(bool paused);
    static void FireArrow(const engine::PooledHandle<Troop>& target);

    // Whether this popup holds the managers paused for the shop.
    bool shopPauseHeld_ = false;
};

// Starts every book's first cooldown when it first becomes active in the battle.
class MagicBookBagItemUI : public engine::Component {
    HELLAS_COMPONENT(MagicBookBagItemUI)
public:
    static void Reflect(engine::TypeBuilder<MagicBookBagItemUI>& t) {
        t.Field("popupMagicBook", &MagicBookBagItemUI::popupMagicBook).Field("openButton", &MagicBookBagItemUI::openButton);
    }
    engine::Handle<PopupMagicBook> popupMagicBook;
    // The HUD button that opens the popup, when the scene binds one.
    engine::Handle<engine::Button> openButton;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OpenPopup();
    bool listening_ = false;
};
