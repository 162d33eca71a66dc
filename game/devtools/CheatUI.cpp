/*
 * Drives the tester's cheat panel: scene data names a handler for each button, and Start looks the
 * name up in a fixed table and binds the method. SetupCheat decides from GameSetup whether the
 * panel shows, and runs again when a test unlock is granted. The handlers change the player's
 * saved record, the running battle or the quest state, and many then close the list a frame later.
 * Handlers that alter the record do so before they save, rebuild quests or load the menu scene,
 * since those steps work from the changed data.
 */
#include "game/devtools/CheatUI.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <memory>
#include <string_view>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/reflect/DataError.h"
#include "engine/reflect/Serializer.h"
#include "game/abilities/ArtifactPower.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/RecordServices.h"
#include "game/data/TutorialScriptableObject.h"
#include "game/devtools/KelvaranMiscMenu.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/frame/SceneNameConstants.h"
#include "game/online/EventService.h"
#include "game/online/GameServicesWrapper.h"
#include "game/online/IGameServices.h"
#include "game/panels/PanelController.h"
#include "game/panels/Tutorial.h"
#include "game/quests/EventQuestsManager.h"
#include "game/quests/QuestManager.h"
#include "game/ui/EventQuestsUI.h"
#include "game/ui/PopupPromo.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_RECORD(CheatButton)
HELLAS_REGISTER_COMPONENT(CheatUI, engine::Component)

namespace {

// A grant that unlocks the test build runs the panel's start step again.
class CheatUnlock : public ITestUnlock {
public:
    // With no panel alive there is nothing to refresh: a panel created later runs SetupCheat from
    // its own Start.
    void TestBuildUnlocked() override {
        if (CheatUI* cheat = CheatUI::Instance()) cheat->SetupCheat();
    }
};

// The constant exists for its initialiser, which installs the unlock handler during static
// initialisation, before any scene code asks for it.
const bool cheatUnlockInstalled = ITestUnlock::InstallStatic<CheatUnlock>();

struct Handler {
    std::string_view name;
    void (CheatUI::*method)();
};

// Names are compared exactly with the text in the scene's button entries, so renaming one here
// unbinds the buttons that use it. Keep the array size equal to the number of rows: a spare slot
// would hold an empty name and a null method, which an entry with an empty handler would match.
constexpr std::array<Handler, 20> kHandlers{{
    {"OnClickCheatBtn", &CheatUI::OnClickCheatBtn},
    {"OnClickWinBtn", &CheatUI::OnClickWinBtn},
    {"OnClickLoseBtn", &CheatUI::OnClickLoseBtn},
    {"OnClickMeat", &CheatUI::OnClickMeat},
    {"OnClickAddGold", &CheatUI::OnClickAddGold},
    {"OnClickAddExp", &CheatUI::OnClickAddExp},
    {"OnClickUnLockToMap", &CheatUI::OnClickUnLockToMap},
    {"OnClickNewDay", &CheatUI::OnClickNewDay},
    {"OnClickSpeed", &CheatUI::OnClickSpeed},
    {"OnClickImbalanceBtn", &CheatUI::OnClickImbalanceBtn},
    {"OnClickKillCastle", &CheatUI::OnClickKillCastle},
    {"OnClickKillAll", &CheatUI::OnClickKillAll},
    {"OnClickClearData", &CheatUI::OnClickClearData},
    {"OnClickClearCloudData", &CheatUI::OnClickClearCloudData},
    {"OnClickUnlockAll", &CheatUI::OnClickUnlockAll},
    {"SkipTutorial", &CheatUI::SkipTutorial},
    {"OnClickOpenPopup", &CheatUI::OnClickOpenPopup},
    {"OnClickResetCooldownMagicBook", &CheatUI::OnClickResetCooldownMagicBook},
    {"OnClickUnlockAllArtifact", &CheatUI::OnClickUnlockAllArtifact},
    {"AddPopupItem", &CheatUI::AddPopupItem},
}};

constexpr std::array<DifficultyType, 3> kDifficulties{DifficultyType::EASY, DifficultyType::NORMAL, DifficultyType::HARD};
constexpr std::int32_t kUnlockAllMoney = 50000;
constexpr std::int32_t kUnlockAllExp = 10000;
constexpr std::int32_t kUnlockAllBooks = 999;
// Book values 0 to 8 are cast to MagicBookType, so the kinds must stay numbered without gaps from
// zero.
constexpr std::int32_t kBookKinds = 9;
constexpr std::int32_t kUnlockAllCheckpoint = 99;
constexpr std::int32_t kUnlockAllLastStage = 99;
constexpr std::int32_t kUnlockAllChests = 100;

// The result points into the static table and stays valid for the whole run; an unknown name gives
// null.
const Handler* FindHandler(std::string_view name) {
    const auto it = std::find_if(kHandlers.begin(), kHandlers.end(), [&](const Handler& h) { return h.name == name; });
    return it == kHandlers.end() ? nullptr : &*it;
}

// Does nothing without a quest manager. The flag is passed on as given: a new day and a data wipe
// pass true, unlocking everything passes false.
void InitEventQuests(bool canCleanQuest) {
    if (EventQuestsManager* quests = EventQuestsManager::Instance())
        quests->Init(EventService::Instance().GetEventData(EventType::QuestEvent), canCleanQuest);
}

// The player's troops that can strike; none, with the error, when there is none (or no battle).
std::vector<Troop*> PlayerTroops() {
    std::vector<Troop*> players;
    // Outside a battle the list is empty and nothing is logged; the error is kept for a battle
    // with no troops to act.
    if (!BattlefieldController::Instance()) return players;
    UnitSearches::FindTroopsAll(1, players);
    if (players.empty()) Log::Error("[Test] Need spawn unit");
    return players;
}

}  // namespace

// A bad entry is logged and passed over, so one mistake in the scene data does not stop the other
// buttons from working.
void CheatUI::Start() {
    for (const CheatButton& entry : buttons) {
        const Handler* handler = FindHandler(entry.handler);
        if (!handler) {
            Log::Error("[Cheat] " + gameObject()->name() + ".buttons: no handler \"" + entry.handler + "\"");
            continue;
        }
        if (engine::Button* button = entry.button.Get())
            button->onClick.AddListener(engine::Delegate<void()>::Bind(this, handler->method));
        else
            Log::Error("[Cheat] " + gameObject()->name() + ".buttons: \"" + entry.handler + "\" has no button");
    }
    SetupCheat();
}

// Builds the same object and method pair that Start added, so the button lets go of this panel
// before it is gone. Bad entries are skipped quietly because Start has already reported them.
void CheatUI::OnDestroy() {
    for (const CheatButton& entry : buttons) {
        const Handler* handler = FindHandler(entry.handler);
        if (!handler) continue;
        if (engine::Button* button = entry.button.Get())
            button->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, handler->method));
    }
}

// May run more than once. Without a GameSetup, canCheat keeps its earlier value. When cheats are
// allowed the list starts closed, so a grant that arrives while it is open closes it.
void CheatUI::SetupCheat() {
    if (GameSetup* setup = GameSetup::Instance()) canCheat = setup->IsTest();
    if (contentGo) contentGo->SetActive(canCheat);
    if (canCheat) {
        if (cheatGo) cheatGo->SetActive(false);
        UpdateImbalance();
    }
}

// Reads the switch's state from KelvaranMiscMenu instead of keeping a copy, so call it after each
// change to keep the colour true.
void CheatUI::UpdateImbalance() {
    if (engine::Image* image = imbalanceImg.Get())
        image->color = KelvaranMiscMenu::IsImbalanceEnable() ? ImbalanceOnColor : ImbalanceOffColor;
}

// An inactive panel starts no routine, and its list is left as it was.
void CheatUI::CloseList() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(IEOnClickCheat());
}

engine::Routine CheatUI::IEOnClickCheat() {
    // The list is hidden a frame later, so the click that asked for it finishes while its button
    // is still active.
    co_await engine::NextFrame();
    if (cheatGo) cheatGo->SetActive(false);
}

// Leaves early when the checkpoint is already done, so repeated wins and losses do not each ask
// for a save.
void CheatUI::FixTutorial() {
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (record.IsCompleteTutorial(ConfigConstants::TutorialMap0CheckPoint)) return;
    record.SetCompleteTutorial(ConfigConstants::TutorialMap0CheckPoint);
    DataUtility::RequestSaveRoamingData(true);
}

void CheatUI::OnClickCheatBtn() {
    if (!canCheat || !cheatGo) return;
    cheatGo->SetActive(!cheatGo->activeSelf());
}

void CheatUI::OnClickWinBtn() {
    if (!canCheat) return;
    if (BattlefieldController* battle = BattlefieldController::Instance()) {
        // Hell and Olympus battles end through their own result calls; other modes finish as an
        // ordinary win. A forced loss needs no such choice and takes one path for every mode.
        switch (BattlefieldController::GameModeType()) {
        case GameModeType::Hell: battle->ShowHellResult(); break;
        case GameModeType::Olympus: battle->ShowOplympusResult(); break;
        default: battle->SetCompleteGame(true); break;
        }
        FixTutorial();
    }
    CloseList();
}

void CheatUI::OnClickLoseBtn() {
    if (!canCheat) return;
    if (BattlefieldController* battle = BattlefieldController::Instance()) {
        battle->SetCompleteGame(false);
        FixTutorial();
    }
    CloseList();
}

void CheatUI::OnClickMeat() {
    if (!canCheat) return;
    BattlefieldController* battle = BattlefieldController::Instance();
    // Each link may be missing: with no battle, no player team or no main castle, no food is
    // added.
    TeamManager* player = battle ? battle->GetTeamManager(1) : nullptr;
    if (Castle* castle = player ? player->MainCastle() : nullptr) castle->ManufacturedFoods += FoodAdded;
}

void CheatUI::OnClickAddGold() {
    if (!canCheat) return;
    PlayerRoammingData& record = DataUtility::RoammingData();
    record.SetMoney(record.Money() + GoldAdded);
    DataUtility::RequestSaveRoamingData(true);
}

void CheatUI::OnClickAddExp() {
    if (!canCheat) return;
    PlayerRoammingData& record = DataUtility::RoammingData();
    record.SetExp(record.Exp() + ExpAdded);
}

// Accepts a whole number with spaces around it and one leading plus, which from_chars would refuse
// by itself. " +12 " gives 12 and "-3" gives -3, while "", "12a" and "99999999999" give no value.
std::optional<std::int32_t> CheatUI::ParseStageCount(const std::string& text) {
    std::string_view s = text;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t n = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The end check refuses text left after the digits; the error check covers missing digits and
    // numbers too large for 32 bits.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

void CheatUI::OnClickUnLockToMap() {
    if (!canCheat) return;
    const std::optional<std::int32_t> count = ParseStageCount(inputMap ? inputMap->text() : std::string());
    // Text that is not a number leaves the list open for another try. Zero or a negative number
    // closes it without unlocking or saving.
    if (!count) return;
    const std::int32_t n = std::min(*count, MaxStagesUnlocked);
    if (n > 0) {
        MapUserRomaingData& maps = DataUtility::RoammingData().MapUserRomaingData();
        // Stage ids start at zero, so 3 unlocks stages 0, 1 and 2 on each of the three
        // difficulties, nine unlocks in all.
        for (std::int32_t id = 0; id < n; ++id)
            for (DifficultyType difficulty : kDifficulties) maps.UnlockMap(difficulty, id);
        DataUtility::RequestSaveRoamingData(true);
    }
    CloseList();
}

void CheatUI::OnClickNewDay() {
    if (!canCheat) return;
    PlayerRoammingData& record = DataUtility::RoammingData();
    record.SevenDayReward().SetNextTimeReceiveSeconds(0);
    ::EventQuestUserRoamingData& events = record.EventQuestUserRoamingData();
    // The day index moves first, so the quests are set up again with the new day already in the
    // record, and the screen is refreshed after that.
    events.SetIndexDayCheats(events.IndexDayCheats() + 1);
    InitEventQuests(true);
    if (EventQuestsUI* screen = EventQuestsUI::Instance()) {
        screen->ResetSelectedTab();
        screen->SetActiveDay();
    }
    DataUtility::RequestSaveRoamingData(true);
    CloseList();
}

void CheatUI::OnClickSpeed() {
    if (!canCheat) return;
    if (GameSetup* setup = GameSetup::Instance()) {
        setup->SetTimeScale(engine::Time::timeScale() * 2.0f);
        // Each press doubles the speed until it passes the limit, then returns to normal. With a
        // limit of 4 the presses give 2, 4, then 1, because 8 is over. The test reads the engine's
        // scale back, so it depends on GameSetup having applied the doubled value at once.
        if (engine::Time::timeScale() > SpeedLimit) setup->SetTimeScale(1.0f);
    } else {
        engine::Time::SetTimeScale(engine::Time::timeScale() * 2.0f);
        if (engine::Time::timeScale() > SpeedLimit) engine::Time::SetTimeScale(1.0f);
    }
}

void CheatUI::OnClickImbalanceBtn() {
    if (!canCheat) return;
    KelvaranMiscMenu::SetIsImbalanceEnable(!KelvaranMiscMenu::IsImbalanceEnable());
    UpdateImbalance();
}

void CheatUI::OnClickKillCastle() {
    const std::vector<Troop*> players = PlayerTroops();
    if (players.empty()) return;
    Castle* castle = UnitSearches::FindAnyCastle(2, FindTeamFilt::Ally);
    if (!castle) {
        Log::Error("[Test] Need a castle");
        return;
    }
    // Damage needs a source, so the first of the player's troops is named as the attacker; that is
    // why the method stops when there are none.
    castle->TakeDamage(players.front(), CastleDamage, 0.0f);
}

void CheatUI::OnClickKillAll() {
    const std::vector<Troop*> players = PlayerTroops();
    if (players.empty()) return;
    std::vector<Troop*> enemies;
    UnitSearches::FindTroopsAll(2, enemies);
    // Walks its own list of enemies, so changes the deaths make to the battle's lists do not
    // disturb the loop.
    for (auto victim = enemies.rbegin(); victim != enemies.rend(); ++victim) {
        // Picks a random attacker for each victim. The index is valid because the list is known
        // not to be empty and Range leaves out its upper end: three troops give 0 to 2.
        Troop* attacker = players[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(players.size())))];
        (*victim)->TakeDamage(attacker, ConfigConstants::DamgeKill, 0.0f);
    }
}

void CheatUI::OnClickClearData() {
    DataUtility::ClearData();
    // Quests are set up again after the wipe and before the menu loads, so they do not carry on
    // from the old record.
    InitEventQuests(true);
    engine::SceneManager::LoadScene(SceneNameConstants::Menu);
    CloseList();
}

void CheatUI::OnClickClearCloudData() {
    const std::shared_ptr<SavedGameHandle> saved = GameServicesWrapper::GetSaveGame();
    IGameServices* services = IGameServices::Current();
    // Deletion needs an open save and a running service; otherwise the press only closes the list.
    // The local shared pointer keeps the save handle alive during the call.
    if (saved && saved->IsOpen() && services) services->DeleteSavedGame(saved);
    CloseList();
}

void CheatUI::UnlockAll() {
    PlayerRoammingData& record = DataUtility::RoammingData();
    record.SetPlayerName("GameMaster");
    record.SetMoney(kUnlockAllMoney);
    record.SetExp(kUnlockAllExp);
    record.talentPoint = 0;
    for (std::int32_t book = 0; book < kBookKinds; ++book) {
        const auto type = static_cast<MagicBookType>(book);
        // Adds only the difference, so the quantity ends at the target whatever it was: 40 books
        // get 959 more, and pressing again adds 0.
        record.AddMagicBook(type, kUnlockAllBooks - record.GetMagicBookQuantity(type));
    }
    if (record.units)
        for (const auto& unit : *record.units)
            if (unit) unit->isUnlocked = true;
    record.SetCompleteTutorial(kUnlockAllCheckpoint);
    for (DifficultyType difficulty : kDifficulties) record.MapUserRomaingData().UnlockMapTo(difficulty, kUnlockAllLastStage);
    // Chests are added, not set to a total, so each use gives another hundred.
    record.AddTreasureChest(kUnlockAllChests);
    DataUtility::SaveRoammingData(true);
}

void CheatUI::OnClickUnlockAll() {
    UnlockAll();
    // Quests are set up after the record has changed and been saved, so they start from the
    // unlocked state.
    if (QuestManager* quests = QuestManager::Instance()) quests->Init();
    InitEventQuests(false);
    engine::SceneManager::LoadScene(SceneNameConstants::Menu);
    CloseList();
}

void CheatUI::SkipTutorial() {
    const auto steps = BaseData::Instance().GetDataFromResources<TutorialScriptableObject>(
        PathObjectConstants::GetTutorialData(), true);
    // The number of steps serves as the finished checkpoint, so a tutorial with 12 steps is marked
    // complete at 12. When the data cannot be loaded the checkpoint stays as it was, though the
    // reload and the save request below still happen.
    if (steps) DataUtility::RoammingData().SetCompleteTutorial(static_cast<std::int32_t>(steps->steps.size()));
    else Log::Error("[Cheat] No \"" + PathObjectConstants::GetTutorialData() + "\": the tutorial is not skipped");
    if (Tutorial* tutorial = Tutorial::Instance()) tutorial->ReloadTutorial();
    DataUtility::RequestSaveRoamingData(true);
    CloseList();
}

void CheatUI::OnClickOpenPopup() {
    ++popupIndex;
    // Goes round the offers: with three of them, index 2 moves to 3 and wraps to 0. With an empty
    // list the index becomes 0 and the next test stops it from being used.
    if (popupIndex >= static_cast<std::int32_t>(popupItems.size())) popupIndex = 0;
    if (popupIndex < static_cast<std::int32_t>(popupItems.size())) {
        const PopupPromoItem& offer = popupItems[static_cast<std::size_t>(popupIndex)];
        // A refused offer still uses up its turn, so the next press moves on to the one after it.
        if (canCheckCondition && !DataUtility::CanOpen(offer)) {
            Log::Error("[Popup] popup can not show: " + offer.PopupKey);
        } else {
            PanelController* panels = PanelController::Instance();
            if (auto* popup = panels ? dynamic_cast<PopupPromo*>(panels->popupPromo.Get()) : nullptr) {
                // The popup gets its own copy, because adding an offer later may move the elements
                // of popupItems in memory.
                popup->SetData(std::make_shared<PopupPromoItem>(offer));
                popup->Open();
            }
        }
    }
    CloseList();
}

void CheatUI::OnClickResetCooldownMagicBook() {
    if (SpecialArtifact* artifact = SpecialArtifact::Instance()) artifact->ResetCooldown(0.1f, 0.0f);
}

// Gives the set to each unit in the record except those of type OstrelHorse, then saves, so a
// caller looping over sets saves once per set.
void CheatUI::UnlockArtifact(TroopClothSets set) {
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (record.units)
        for (const auto& unit : *record.units)
            if (unit && unit->GetUnitType() != UnitType::OstrelHorse) unit->GotCloth(set);
    DataUtility::SaveRoammingData(true);
}

void CheatUI::OnClickUnlockAllArtifact() {
    // Counts through the enum's numeric values with both ends included. A set numbered outside
    // this range is not unlocked, and a gap in the numbering would be passed on as a set.
    for (auto set = static_cast<std::int32_t>(TroopClothSets::Demeter); set <= static_cast<std::int32_t>(TroopClothSets::JoanofArc);
         ++set)
        UnlockArtifact(static_cast<TroopClothSets>(set));
}

void CheatUI::AddPopupItem() {
    PopupPromoItem offer;
    try {
        // Reading throws on bad text. The offer joins the list only after a full read, so a
        // failure is logged and leaves the list unchanged.
        engine::JsonRecord::FromText(popupValue, offer, gameObject()->name() + ".popupValue");
    } catch (const std::exception& e) {
        Log::Error(std::string("[Cheat] Promo offer not added: ") + e.what());
        return;
    }
    popupItems.push_back(std::move(offer));
}
