#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/online/PopupPromoItem.h"
#include "game/panels/Panel.h"

// A caption of the home screen, written from its term when the screen wakes; a change of language
// reloads the menu, so once is enough.
class HomeCaption {
public:
    HELLAS_RECORD(HomeCaption)
    static void Reflect(engine::TypeBuilder<HomeCaption>& t) {
        t.Field("text", &HomeCaption::text).Field("term", &HomeCaption::term);
    }
    engine::Handle<engine::Text> text;
    std::string term;
};

// The home screen over the army line-up: the buttons to the rest of the game, a tap on a unit of
// the line-up, and once per menu scene at most one popup of its own a second after it first shows.
// Each showing puts the game's clock back to normal and refreshes its buttons and badges.
class PanelHome : public Panel {
    HELLAS_COMPONENT(PanelHome)
public:
    static void Reflect(engine::TypeBuilder<PanelHome>& t) {
        t.Field("clickableArea", &PanelHome::clickableArea)
            .Field("buttonFight", &PanelHome::buttonFight)
            .Field("buttonTalent", &PanelHome::buttonTalent)
            .Field("buttonAtifact", &PanelHome::buttonAtifact)
            .Field("buttonMagicShop", &PanelHome::buttonMagicShop)
            .Field("buttonAchievement", &PanelHome::buttonAchievement)
            .Field("buttonEventQuests", &PanelHome::buttonEventQuests)
            .Field("buttonOlympus", &PanelHome::buttonOlympus)
            .Field("buttonLeaderboard", &PanelHome::buttonLeaderboard)
            .Field("buttonSevenDayReward", &PanelHome::buttonSevenDayReward)
            .Field("buttonSetting", &PanelHome::buttonSetting)
            .Field("sevenDayRewardGo", &PanelHome::sevenDayRewardGo)
            .Field("captions", &PanelHome::captions);
    }

    enum class CharViewTab { Talent = 0, Skill = 1, Atifact = 2, Previour = 3 };
    enum class MenuButtons { Fight = 0, Achievement = 1, MagicShop = 2 };

    // A press and release closer than this is a tap on the line-up, not a drag.
    static constexpr float TapDistance = 50.0f;
    // Summoned escorts stand in the line-up but are nobody to open.
    static constexpr const char* EscortName = "Clubman";

    // Transparent over the line-up: a tap selects a unit only where this is the topmost element.
    engine::Handle<engine::Image> clickableArea;
    engine::Handle<engine::Button> buttonFight;
    engine::Handle<engine::Button> buttonTalent;
    engine::Handle<engine::Button> buttonAtifact;
    engine::Handle<engine::Button> buttonMagicShop;
    engine::Handle<engine::Button> buttonAchievement;
    // Shown only while the event quests are open.
    engine::Handle<engine::Button> buttonEventQuests;
    engine::Handle<engine::Button> buttonOlympus;
    engine::Handle<engine::Button> buttonLeaderboard;
    // The buttons of the public handlers below, bound with the rest.
    engine::Handle<engine::Button> buttonSevenDayReward;
    engine::Handle<engine::Button> buttonSetting;
    // The check-in button's object, shown while a day can still come.
    engine::Handle<engine::GameObject> sevenDayRewardGo;
    std::vector<HomeCaption> captions;

    std::function<void(int, CharViewTab)> CbOnChoosenChar;
    std::function<void(MenuButtons)> CbOnClickButton;
    std::function<void()> CbOnClickOlympus;
    std::function<void()> CbOnClickEventQuests;

    void OnClickSevenDayReward();
    void OnClickSettingBtn();
    // The game's social page; a desktop starts no browser for it.
    void OnClickFacebookBtn() {}
    // The event-quest button follows whether the event quests are open.
    void ReloadEvent();
    // The first offer of the remote promo list that may open now; none without one.
    std::shared_ptr<PopupPromoItem> GetPopupPromoAvailable() const;
    // The topmost UI element under the pointer, none over nothing.
    engine::GameObject* OnTopUIPanel() const;

    bool IsEventButtonShown() const { return buttonEventQuests && buttonEventQuests->gameObject()->activeSelf(); }
    // Whether this menu scene's popup routine has had its one look.
    bool HasCheckedPopups() const { return popupsChecked_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindButtons();
    void Choose(int posIndex, CharViewTab tab);
    void Click(MenuButtons button);
    engine::Routine IEDelayShowPopup();
    engine::Routine IERefreshMenu();
    engine::Routine IEUpdateBadge();
    // At most one of the check-in, a promo and the store rating, in that order.
    void ShowOnePopup();
    void TapOnLineUp();

    engine::Vector3 lastMousePosDown;
    // A release counts as a tap only after a press seen while home was showing.
    bool pressSeen_ = false;
    bool popupsChecked_ = false;
};
