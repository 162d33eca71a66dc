#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/defs/TroopClothSets.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/online/PopupPromoItem.h"

// One button of the panel and the handler it runs, named as the handler is ("OnClickWinBtn").
class CheatButton {
public:
    HELLAS_RECORD(CheatButton)
    static void Reflect(engine::TypeBuilder<CheatButton>& t) {
        t.Field("button", &CheatButton::button).Field("handler", &CheatButton::handler);
    }
    engine::Handle<engine::Button> button;
    std::string handler;
};

// The tester's panel over the menu or the battle: a small button that opens a list of cheats.
// It shows only in test mode. Handlers marked "checked" do nothing unless the panel may cheat;
// the others sit in the list, which only shows then.
class CheatUI : public UnloadableSingleton<CheatUI> {
    HELLAS_COMPONENT(CheatUI)
public:
    static void Reflect(engine::TypeBuilder<CheatUI>& t) {
        t.Field("contentGo", &CheatUI::contentGo)
            .Field("cheatGo", &CheatUI::cheatGo)
            .Field("imbalanceImg", &CheatUI::imbalanceImg)
            .Field("inputMap", &CheatUI::inputMap)
            .Field("popupValue", &CheatUI::popupValue)
            .Field("popupItems", &CheatUI::popupItems)
            .Field("canCheckCondition", &CheatUI::canCheckCondition)
            .Field("canCheat", &CheatUI::canCheat)
            .Field("buttons", &CheatUI::buttons);
    }

    static constexpr std::int32_t GoldAdded = 10000;
    static constexpr std::int32_t ExpAdded = 10000;
    static constexpr std::int32_t FoodAdded = 10000;
    static constexpr float CastleDamage = 1000.0f;
    // The stage count typed for the unlock is held to this: a huge number would loop for ever.
    static constexpr std::int32_t MaxStagesUnlocked = 100;
    static constexpr float SpeedLimit = 10.0f;
    static constexpr engine::Color ImbalanceOnColor = engine::Color::white;
    static constexpr engine::Color ImbalanceOffColor = engine::Color::gray;

    // The panel's content: the opening button and the list; shown only in test mode.
    engine::Handle<engine::GameObject> contentGo;
    // The list of cheat buttons.
    engine::Handle<engine::GameObject> cheatGo;
    engine::Handle<engine::Image> imbalanceImg;
    // The number of stages to unlock.
    engine::Handle<engine::InputField> inputMap;
    // A promo offer as JSON, for AddPopupItem.
    std::string popupValue;
    std::vector<PopupPromoItem> popupItems;
    bool canCheckCondition = false;
    // Test mode as taken at the last start step; keeps its scene value without a start-up object.
    bool canCheat = false;
    std::vector<CheatButton> buttons;
    // The promo offer shown last.
    std::int32_t popupIndex = -1;

    // Run when the panel starts and again when test mode is granted.
    void SetupCheat();
    // Colours the imbalance button from the switch: white on, gray off.
    void UpdateImbalance();
    bool ListShown() const { return cheatGo && cheatGo->activeSelf(); }

    // Handlers, named as the buttons' entries name them.
    void OnClickCheatBtn();
    void OnClickWinBtn();
    void OnClickLoseBtn();
    void OnClickMeat();
    void OnClickAddGold();
    void OnClickAddExp();
    void OnClickUnLockToMap();
    void OnClickNewDay();
    void OnClickSpeed();
    void OnClickImbalanceBtn();
    void OnClickKillCastle();
    void OnClickKillAll();
    void OnClickClearData();
    void OnClickClearCloudData();
    void OnClickUnlockAll();
    void SkipTutorial();
    void OnClickOpenPopup();
    void OnClickResetCooldownMagicBook();
    void OnClickUnlockAllArtifact();
    // Parses `popupValue` as an offer and appends it to `popupItems`; a bad text is reported.
    void AddPopupItem();

    // On the loaded record: the name, balances, books, units, tutorial, every stage on every
    // difficulty and 100 chests; then the record is written at once.
    static void UnlockAll();
    // Every unit record but the horse's gets the set; then the record is written at once.
    static void UnlockArtifact(TroopClothSets set);
    // The whole number typed for the unlock as the field reads it; none when it is not one.
    static std::optional<std::int32_t> ParseStageCount(const std::string& text);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Hides the list a frame after the press, once the button's own click is over.
    void CloseList();
    engine::Routine IEOnClickCheat();
    // A win or loss in a battle leaves the first lessons behind.
    static void FixTutorial();
};
