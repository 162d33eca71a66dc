/*
 * Offers the three game modes and shows how far the player has come in each. Awake ties the
 * buttons to their handlers by position, and OnEnable rewrites all the status lines and stage
 * counts from the saved record at each showing. Two handlers swap this panel for another one of
 * the menu, while the Hell handler sets the battle's static indices and loads a scene.
 */
#include "game/ui/PanelModeSelection.h"

#include <cmath>

#include "engine/core/SceneManager.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/defs/DifficultyType.h"
#include "game/frame/GameLocalize.h"
#include "game/defs/GameModeType.h"
#include "game/frame/Log.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PanelOlympus.h"

HELLAS_REGISTER_COMPONENT(PanelModeSelection, Panel)

std::string PanelModeSelection::GetTranslatedValue(std::int64_t value, const std::string& singular,
                                                   const std::string& plural) {
    // Only values above 1 take the plural, so 0 reads as singular here: 0 and 1 use one term, 2
    // the other.
    return std::to_string(value) + " " + GameLocalize::GetText(value > 1 ? plural : singular);
}

void PanelModeSelection::Awake() {
    Panel::Awake();
    using Handler = void (PanelModeSelection::*)();
    // The order must match modeButtons, and SetStatus is called with the same positions. A button
    // beyond the third gets no handler.
    const Handler handlers[] = {&PanelModeSelection::OpenCampaign, &PanelModeSelection::OpenOlympus,
                                &PanelModeSelection::PlayHell};
    for (std::size_t i = 0; i < modeButtons.size() && i < std::size(handlers); ++i)
        if (engine::Button* button = modeButtons[i].Get())
            button->onClick.AddListener(engine::Delegate<void()>::Bind(this, handlers[i]));
}

void PanelModeSelection::OnEnable() {
    Panel::OnEnable();
    MapUserRomaingData& maps = DataUtility::RoammingData().MapUserRomaingData();
    if (easyStageLb) easyStageLb->SetText(std::to_string(maps.GetNumberMapUnlocked(DifficultyType::EASY)));
    if (normalStageLb) normalStageLb->SetText(std::to_string(maps.GetNumberMapUnlocked(DifficultyType::NORMAL)));
    if (hardStageLb) hardStageLb->SetText(std::to_string(maps.GetNumberMapUnlocked(DifficultyType::HARD)));

    // Single precision and halves to even, as the share has always been shown.
    const float share = static_cast<float>(maps.MapUnlockedCurrent()) / static_cast<float>(CampaignStages) * 100.0f;
    // With 20 of the 53 stages won the share is about 37.7, shown as 38%.
    const auto percent = static_cast<long long>(std::nearbyintf(share));
    SetStatus(0, GameLocalize::StringFormat("{0}% {1}", percent, GameLocalize::GetText("COMPLETED")));

    // Adds up the current coin limits of the first three Olympus stages; a further stage in the
    // data would not be counted.
    const int coins = PanelOlympus::GetMaxCoinDrop(0) + PanelOlympus::GetMaxCoinDrop(1) + PanelOlympus::GetMaxCoinDrop(2);
    SetStatus(1, GameLocalize::StringFormat("{0}: {1} " + GameLocalize::GetText("金币"), GameLocalize::GetText("MAX_REWARD"), coins));

    const int best = maps.BestScoreHellMode();
    SetStatus(2, GameLocalize::StringFormat("{0}: {1} {2}", GameLocalize::GetText("BEST_SCORE"), best,
                                            GameLocalize::GetText(GameLocalize::IsSingular(best) ? "NIGHT" : "NIGHTS")));
}

// Upper-casing happens here, so callers pass text as localised. A missing button or label is
// skipped without a message, leaving the other lines to be written.
void PanelModeSelection::SetStatus(std::size_t button, const std::string& text) {
    if (button >= modeButtons.size() || !modeButtons[button]) return;
    engine::GameObject* status = modeButtons[button]->gameObject()->Find("Text - Status");
    if (auto* label = status ? status->GetComponent<engine::Text>() : nullptr)
        label->SetText(ConvertData::ToUpperInvariant(text));
}

void PanelModeSelection::OpenCampaign() {
    MenuUIController* menu = MenuUIController::Instance();
    PanelMapView* map = menu ? menu->panelMapView.Get() : nullptr;
    // Checked before this panel hides, so a scene without the map leaves the mode choice on screen
    // instead of nothing.
    if (!map) {
        Log::Error("[Menu] The campaign map is missing from this scene");
        return;
    }
    // One screen at a time; the map's close brings the mode choice back.
    SetActive(false);
    map->Open();
}

void PanelModeSelection::OpenOlympus() {
    MenuUIController* menu = MenuUIController::Instance();
    PanelOlympus* olympus = menu ? menu->panelOlympus.Get() : nullptr;
    if (!olympus) {
        Log::Error("[Menu] The Olympus panel is missing from this scene");
        return;
    }
    // Hidden only once the Olympus panel is known to exist, as with the map.
    SetActive(false);
    olympus->Open();
}

void PanelModeSelection::PlayHell() {
    // Both indices are static and must be set before the load, since this panel has no later
    // chance to hand them over.
    BattlefieldController::StageIndex = 1;
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Hell);
    engine::SceneManager::LoadScene(1);
}
