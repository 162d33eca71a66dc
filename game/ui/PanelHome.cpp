/*
 * Runs the home screen: wires its buttons to callbacks or services, refreshes badges and event
 * buttons, offers one popup after start, and turns taps on the 3D line-up into a character choice.
 * Start does the work needed once, while OnEnable repeats the refresh whenever home comes back.
 * Button presses and line-up taps that pick a character both end in Choose, which does nothing
 * until CbOnChoosenChar is set. Taps are pieced together across frames by Update, using
 * lastMousePosDown and pressSeen_.
 */
#include "game/ui/PanelHome.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/data/DataUtility.h"
#include "game/frame/BadgeData.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/online/EventService.h"
#include "game/online/GameRemoteConfig.h"
#include "game/online/GameServicesWrapper.h"
#include "game/online/IStoreRating.h"
#include "game/online/PopupPromoService.h"
#include "game/ui/PopupPromo.h"
#include "game/panels/PanelController.h"
#include "game/panels/Tutorial.h"
#include "game/panels/UIEffectContextRenderer.h"
#include "game/quests/EventQuestsManager.h"
#include "game/ui/HighlightingCamera.h"
#include "game/ui/MenuUIController.h"
#include "game/units/DynamicUnit.h"

HELLAS_REGISTER_RECORD(HomeCaption)
HELLAS_REGISTER_COMPONENT(PanelHome, Panel)

namespace {

// A button the scene leaves unset is skipped, so the other bindings still take effect.
void Bind(const engine::Handle<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.Get()) b->onClick.AddListener(std::move(action));
}

// Its place in the line-up; 0 without a line-up.
int LineUpIndex(const DynamicUnit* unit) {
    const HighlightingCamera* lineUp = HighlightingCamera::Instance();
    return lineUp ? lineUp->IndexOfUnit(unit) : 0;
}

}  // namespace

void PanelHome::Awake() {
    Panel::Awake();
    for (const HomeCaption& caption : captions)
        if (engine::Text* text = caption.text.Get()) text->text = GameLocalize::GetText(caption.term);
}

void PanelHome::Start() {
    BindButtons();
    if (Tutorial* tutorial = Tutorial::Instance()) tutorial->ReloadTutorial();
    // Started here and not in OnEnable, so returning to home does not bring up another popup.
    StartCoroutine(IEDelayShowPopup());
}

void PanelHome::OnEnable() {
    Panel::OnEnable();
    // Straight past the start-up object: coming home from a paused or sped-up battle posts nothing.
    engine::Time::SetTimeScale(ConfigConstants::DefaultTimeScale);
    GameSetup::IsInBattle = false;
    // Both routines wait a frame before they read any state, so the rest of this frame's enabling
    // is done by then.
    StartCoroutine(IERefreshMenu());
    StartCoroutine(IEUpdateBadge());
    if (UIEffectContextRenderer* effects = UIEffectContextRenderer::Current()) effects->StopEffect();
}

void PanelHome::OnDisable() {
    Panel::OnDisable();
    // A press made under another screen must not become a tap once home is back.
    pressSeen_ = false;
}

// Drops the callbacks together with whatever they captured.
void PanelHome::OnDestroy() {
    CbOnChoosenChar = nullptr;
    CbOnClickButton = nullptr;
    CbOnClickOlympus = nullptr;
    CbOnClickEventQuests = nullptr;
}

void PanelHome::BindButtons() {
    // Through `this` at the time of the press: the callbacks are set after the binding, by the
    // menu controller, and screens of later work stay inert until theirs is.
    engine::Handle<PanelHome> self(this);
    // Wraps an action so that it runs on the live panel and does nothing once the panel is
    // destroyed.
    auto on = [self](auto&& work) {
        return [self, work] {
            if (PanelHome* home = self.Get()) work(*home);
        };
    };
    // These two buttons pass fixed positions, 0 and 1, whereas a tap on the line-up passes the
    // index of the unit hit.
    Bind(buttonTalent, on([](PanelHome& h) { h.Choose(0, CharViewTab::Talent); }));
    Bind(buttonAtifact, on([](PanelHome& h) { h.Choose(1, CharViewTab::Atifact); }));
    Bind(buttonFight, on([](PanelHome& h) { h.Click(MenuButtons::Fight); }));
    Bind(buttonMagicShop, on([](PanelHome& h) { h.Click(MenuButtons::MagicShop); }));
    Bind(buttonAchievement, on([](PanelHome& h) { h.Click(MenuButtons::Achievement); }));
    Bind(buttonOlympus, on([](PanelHome& h) {
        if (h.CbOnClickOlympus) h.CbOnClickOlympus();
    }));
    Bind(buttonEventQuests, on([](PanelHome& h) {
        if (h.CbOnClickEventQuests) h.CbOnClickEventQuests();
    }));
    Bind(buttonLeaderboard, on([](PanelHome&) { GameServicesWrapper::ShowLeaderboardOrSignIn(); }));
    Bind(buttonSevenDayReward, on([](PanelHome& h) { h.OnClickSevenDayReward(); }));
    Bind(buttonSetting, on([](PanelHome& h) { h.OnClickSettingBtn(); }));
}

void PanelHome::Choose(int posIndex, CharViewTab tab) {
    if (CbOnChoosenChar) CbOnChoosenChar(posIndex, tab);
}

void PanelHome::Click(MenuButtons button) {
    if (CbOnClickButton) CbOnClickButton(button);
}

void PanelHome::OnClickSevenDayReward() {
    MenuUIController* menu = MenuUIController::Instance();
    if (Panel* popup = menu ? menu->SevenDayCheckIn() : nullptr) popup->Open();
}

void PanelHome::OnClickSettingBtn() {
    MenuUIController* menu = MenuUIController::Instance();
    if (Panel* popup = menu ? menu->popupSetting.Get() : nullptr) popup->Open();
}

// The button is hidden both when there is no quest manager and when its event is not open.
void PanelHome::ReloadEvent() {
    engine::Button* button = buttonEventQuests.Get();
    if (!button) return;
    EventQuestsManager* events = EventQuestsManager::Instance();
    button->gameObject()->SetActive(events && events->IsOpen());
}

// The list order is the priority: the first offer that can open wins. Null when the list is
// missing or nothing in it qualifies.
std::shared_ptr<PopupPromoItem> PanelHome::GetPopupPromoAvailable() const {
    const auto offers = GameRemoteConfig::Instance().GetListPopupPromo();
    if (!offers) return nullptr;
    for (const auto& offer : *offers)
        if (offer && DataUtility::CanOpen(*offer)) return offer;
    return nullptr;
}

// Takes the first raycast hit as the topmost UI object; null when the pointer is over no UI.
engine::GameObject* PanelHome::OnTopUIPanel() const {
    const auto hits = engine::EventSystem::Current().RaycastAll(engine::Input::mousePosition());
    return hits.empty() ? nullptr : hits.front().gameObject;
}

engine::Routine PanelHome::IERefreshMenu() {
    co_await engine::NextFrame();
    if (engine::GameObject* go = sevenDayRewardGo.Get()) go->SetActive(SevenDayRewardRoamingData::CanShowButton());
    // Init has to come before ReloadEvent, which reads IsOpen to decide whether the button shows.
    if (EventQuestsManager* events = EventQuestsManager::Instance())
        events->Init(EventService::Instance().GetEventData(EventType::QuestEvent), false);
    ReloadEvent();
}

engine::Routine PanelHome::IEUpdateBadge() {
    co_await engine::NextFrame();
    PlayerRoammingData& record = DataUtility::RoammingData();
    EventDispatcher::UpdateBadge(this, BadgeType::SevenDayReward, record.SevenDayReward().CanReceiveReward() ? 1 : 0);
    EventDispatcher::UpdateBadge(this, BadgeType::Achievement, record.QuestUserRoamingData().CanReceive() ? 1 : 0);
}

engine::Routine PanelHome::IEDelayShowPopup() {
    co_await engine::WaitForSeconds(1.0);
    ShowOnePopup();
    // Set even when no popup came up: it records that the check has run, not its outcome.
    popupsChecked_ = true;
}

// Shows at most one thing, in the order check-in reward, promo, rating request. A promo that
// cannot be shown, for want of a popup, permission or an offer, falls through to the rating.
void PanelHome::ShowOnePopup() {
    PlayerRoammingData& record = DataUtility::RoammingData();
    bool shown = false;
    const SevenDayRewardRoamingData& checkIn = record.SevenDayReward();
    // The reward must be waiting to be received as well; otherwise the check-in gives way to the
    // promo.
    if (!checkIn.FirstShowPopup && checkIn.CanReceiveReward() && SevenDayRewardRoamingData::CanShowPopup()) {
        OnClickSevenDayReward();
        shown = true;
    }
    // Not above the limit, so a run may see one promo more than the limit says.
    if (PopupPromoService::Instance().GetNumberShow() <= GameRemoteConfig::Instance().GetLimitNumberShowPopupPrommo()) {
        if (shown) return;
        PopupPromoService& promos = PopupPromoService::Instance();
        PanelController* panels = PanelController::Instance();
        auto* popup = panels ? dynamic_cast<PopupPromo*>(panels->popupPromo.Get()) : nullptr;
        // CanShowPopup is asked before the offers are searched, and the popup gets its data before
        // it opens.
        if (popup && promos.CanShowPopup()) {
            if (std::shared_ptr<PopupPromoItem> offer = GetPopupPromoAvailable()) {
                popup->SetData(offer);
                popup->Open();
                return;
            }
        }
    }
    if (shown) return;
    if (record.CanShowRating && IStoreRating::CanRequest() && record.CanShowRatingPopup()) {
        IStoreRating::Request();
        // Cleared once the request is made, so a later check on this record stops at its first
        // condition.
        record.CanShowRating = false;
    }
}

// Follows only the first touch. A release counts only if its beginning was seen while home was
// enabled, and pressSeen_ is used up by it, so one press gives at most one tap.
void PanelHome::Update() {
    if (engine::Input::touchCount() <= 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        lastMousePosDown = {touch.position.x, touch.position.y, 0.0f};
        pressSeen_ = true;
    }
    if (touch.phase == engine::TouchPhase::Ended && pressSeen_) {
        pressSeen_ = false;
        TapOnLineUp();
    }
}

// Passes a release through a chain of filters: short travel, the clickable area on top, a physics
// hit, then a unit that is not an escort. Failing any of them drops the tap silently.
void PanelHome::TapOnLineUp() {
    const engine::Vector2 mouse = engine::Input::mousePosition();
    const engine::Vector3 at{mouse.x, mouse.y, 0.0f};
    // Separates a tap from a drag. A press at (100, 200) released at (103, 204) has travelled 5,
    // which must be below TapDistance; a travel equal to it is already a drag.
    if (engine::Vector3::Distance(at, lastMousePosDown) >= TapDistance) return;
    engine::GameObject* top = OnTopUIPanel();
    // The area itself must be the topmost UI object, so a button or popup drawn over the line-up
    // keeps the tap from reaching the units behind it.
    if (!top || !clickableArea || top != clickableArea->gameObject()) return;
    engine::Camera* camera = engine::Camera::main();
    // The size check also protects the divisions below from a zero width or height.
    if (!camera || engine::Screen::width() <= 0 || engine::Screen::height() <= 0) return;
    // Pixels become viewport fractions: (480, 270) on a 1920 by 1080 screen gives (0.25, 0.25).
    const engine::Ray ray = camera->ViewportPointToRay(
        {mouse.x / static_cast<float>(engine::Screen::width()), mouse.y / static_cast<float>(engine::Screen::height()), 0.0f});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit)) return;
    engine::GameObject* go = hit.gameObject();
    DynamicUnit* unit = go ? go->GetComponent<DynamicUnit>() : nullptr;
    // Escorts are told apart only by name, and EscortName may stand anywhere in it, so renaming
    // these objects changes what can be tapped.
    if (!unit || go->name().find(EscortName) != std::string::npos) return;
    const int index = LineUpIndex(unit);
    Choose(index, CharViewTab::Previour);
}
