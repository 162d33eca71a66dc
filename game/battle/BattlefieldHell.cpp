// The endless battle: night after night of shuffled waves until the player's fortress falls.
#include <algorithm>
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/text/StringFormat.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/BaseData.h"
#include "game/data/CharacterDataSet.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/defs/TroopClothSets.h"
#include "game/online/AdsManager.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/online/GameServicesWrapper.h"
#include "game/ui/PanelController.h"
#include "game/ui/PopupMessage.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"

namespace {

constexpr const char* kHellSetting = "HellModeSetting";

float Draw() { return std::min(engine::Random::value(), 0.99999994f); }

// Past the end of the list the last night repeats: with 10 records, curNight 12 reads index 9. The
// list must not be empty, or the clamp bounds would be reversed; LoadHellStage aborts on an empty
// one before a night starts.
const HellModeNight& NightOf(const HellModeScriptableObject& setting, int curNight) {
    const int last = static_cast<int>(setting.nights.size()) - 1;
    return setting.nights[static_cast<std::size_t>(std::clamp(curNight, 0, last))];
}

}  // namespace

// In percent, one point more per night up to 40: a treasureRate of 5 on curNight 3 gives 8.
float BattlefieldController::HellChestChance(float treasureRate, int curNight) {
    return std::clamp(treasureRate + static_cast<float>(curNight), 0.0f, 40.0f);
}

// Nights beyond the configured list get harder by 10 percent a step. With 10 nights, curNight 10
// still gives 0, 11 gives 10, and from 30 on the raise stays at 200.
float BattlefieldController::HellAttackRaisePercent(int curNight, int nightCount) {
    if (nightCount <= 0 || curNight < nightCount) return 0.0f;
    return std::min(10.0f * static_cast<float>(curNight - nightCount), 200.0f);
}

// Varies a troop's configured stats: speed moves by up to half a unit either way but not below 1,
// and attack by up to 5 before the late-night raise is applied. An attack of 20 with a draw of
// 0.75 becomes 22.5; on curNight 12 of a 10-night list the raise is 20 percent, which makes it 27.
UnitBattleStats BattlefieldController::HellTroopStats(const UnitBattleStats& config, int curNight, int nightCount) {
    UnitBattleStats stats = config;
    stats.movementSpeed = std::max(1.0f, config.movementSpeed + Draw() - 0.5f);
    float attack = config.attackDamage + 10.0f * Draw() - 5.0f;
    attack += attack * HellAttackRaisePercent(curNight, nightCount) / 100.0f;
    // A weak troop's draw must not turn its blows into healing.
    stats.attackDamage = std::max(0.0f, attack);
    return stats;
}

// Runs the whole battle as one routine. It checks the setting, builds the player's side, then
// repeats intro, night and night end. The loop stops when isEndGame is set, or when HellNight
// clears hellSetting because a night sent nobody.
engine::Routine BattlefieldController::LoadHellStage(int index) {
    co_await engine::NextFrame();
    SpawnDeadDeer(true, false);
    hellSetting = BaseData::Instance().GetDataFromResources<HellModeScriptableObject>(kHellSetting, true);
    if (!hellSetting || hellSetting->nights.empty()) {
        AbortToMenu(hellSetting ? "[Battle] HellModeSetting: nights is empty" : "[Battle] HellModeSetting missing",
                    "STAGE_RECORD_MISSING");
        // An asset without nights is dropped like a missing one, so the null tests on hellSetting
        // in the other night methods cover both cases.
        hellSetting = nullptr;
        co_return;
    }
    const std::shared_ptr<const HellModeScriptableObject> setting = hellSetting;
    // The index counts from one and curNight from zero: index 3 starts at curNight 2, while 0 and
    // 1 both start at the first night.
    curNight = std::max(0, index - 1);
    newBestHellModeScore = false;

    InitializePlayerCastle("OstrelHorse", setting->playertFoods);
    SpawnPlayerTroops(setting->playerTroops);
    if (BattlefieldUIController* ui = UiController(); ui && ui->spawnUIGroup)
        ui->spawnUIGroup->SetTargetTeam(PlayerTeamManager.Get());

    while (!isEndGame) {
        co_await HellNightIntro();
        // The battle can end while a step is suspended, so the flag is read again after the wait.
        if (isEndGame) break;
        co_await HellNight();
        // Leaving here skips HellNightEnd, so a night cut short by the result, or one that sent
        // nobody, brings no chest and does not count towards the best score.
        if (isEndGame || !hellSetting) break;
        co_await HellNightEnd();
    }
}

engine::Routine BattlefieldController::HellNightIntro() {
    const std::string title =
        ConvertData::ToUpperInvariant(GameLocalize::GetText("NIGHT")) + " " + std::to_string(curNight + 1);
    const std::string header = GameLocalize::GetText("HELLMODE_1_INTROHEADER");
    const std::string body = GameLocalize::GetText("HELLMODE_1_INTROBODY");
    co_await ShowStageIntro(title, header, body);
}

// Spawns one troop at a random point of the bot's formation box, or at the team's own position
// when there is no grid. Returns null when the unit manager or the setting is gone, or when the
// spawn itself yields nothing; HellNight skips such a troop with a warning.
Troop* BattlefieldController::SpawnNightTroop(AllTroopName name) {
    UnitManager* units = UnitManager::Instance();
    if (!units || !hellSetting) return nullptr;
    engine::Vector3 position = BotTeamManager ? BotTeamManager->transform().position() : engine::Vector3::zero;
    if (IFormationGrid* grid = GetFormationGrid(BOT_TEAM)) {
        const FormationBox bounds = grid->FormationBounds();
        // Taking 0.5 off the draw centres it, so the offset is at most half the box's size along
        // each axis and the point stays inside the box.
        position = bounds.center + engine::Vector3(0, 0, 1) * ((Draw() - 0.5f) * bounds.size.z) +
                   engine::Vector3(1, 0, 0) * ((Draw() - 0.5f) * bounds.size.x);
    }
    const std::string templateName = ToString(name);
    const UnitBattleStats stats = HellTroopStats(GameDataUtility::LoadCharactersConfig(templateName).battleStats,
                                                 curNight, static_cast<int>(hellSetting->nights.size()));
    // One draw decides whether this troop gets a spell chance at all. The share grows by a tenth a
    // night: one in ten on curNight 0, and all troops from curNight 9 on.
    const float spellChance = Draw() < static_cast<float>(curNight + 1) / 10.0f ? 30.0f : 0.0f;
    return units->SpawnTroopStandard(templateName, BOT_TEAM, position,
                                     engine::Quaternion::LookRotation(TeamDirection(BOT_TEAM)), stats, {},
                                     static_cast<std::int32_t>(TroopClothSets::None), spellChance,
                                     TroopEnamelStyle::None, true, false);
}

void BattlefieldController::OnHellCastleFall(Unit*) { ShowHellResult(); }

// Sends one night's waves in shuffled order. A wave does not wait for the one before it to die, so
// they can pile up on the field; only after the last push does the routine wait for the whole
// night's troops to be gone.
engine::Routine BattlefieldController::HellNight() {
    // This share of ownership keeps the asset alive through the waits below, even if hellSetting
    // is cleared meanwhile.
    const std::shared_ptr<const HellModeScriptableObject> setting = hellSetting;
    if (!setting) co_return;
    if (TeamManager* bot = BotTeamManager.Get()) bot->InitializeCastle({}, 0.0f, 0, {});
    TeamManager* player = PlayerTeamManager.Get();
    if (Castle* castle = player ? player->MainCastle() : nullptr) {
        // Bound once and kept, so that on later nights Remove is given the very handler that was
        // added before.
        if (!hellCastleFallHook)
            hellCastleFallHook = UnitCallback<Unit*>::Handler::Bind(this, &BattlefieldController::OnHellCastleFall);
        // Once per night is enough: the result path runs once whatever the count.
        castle->CbOnHitPointZero.Remove(hellCastleFallHook);
        castle->CbOnHitPointZero.Add(hellCastleFallHook);
    }

    // The shuffle works on a copy, which leaves the shared asset in its written order.
    nightWaves = NightOf(*setting, curNight).waves;
    ReshuffleWaves(nightWaves);
    nightTroops.clear();
    nightRunning = true;
    int sent = 0;
    for (std::size_t w = 0; w < nightWaves.size(); ++w) {
        // Copying the wave and walking by index keep the loop valid even if nightWaves is refilled
        // during one of the waits.
        const WaveScenario wave = nightWaves[w];
        co_await engine::WaitForSeconds(wave.delayedSpawnTime);
        if (isEndGame) co_return;
        // The warriors list holds the current wave only, so the formation is laid out for new
        // arrivals, while nightTroops keeps the survivors of earlier waves too.
        nightWarriors.clear();
        for (AllTroopName name : wave.troops) {
            if (Troop* troop = SpawnNightTroop(name)) {
                // Dead or vanished troops are dropped before each addition, so the list does not
                // grow with the length of the night.
                std::erase_if(nightTroops, [](const engine::PooledHandle<Troop>& h) {
                    const Troop* t = h.Get();
                    return !t || !t->IsAlive();
                });
                nightTroops.emplace_back(troop);
                // Counts spawns and not survivors: a night whose troops have all died by the end
                // still differs from one that sent nobody.
                ++sent;
                troop->SetCurrentBehaviour(TroopBehaviours::Defense);
                if (auto* warrior = dynamic_cast<TroopWarrior*>(troop)) nightWarriors.emplace_back(warrior);
            } else {
                Log::Warning("[Battle] night troop " + ToString(name) + " could not be spawned; skipped");
            }
            co_await engine::WaitForSeconds(Draw() * 0.15);
            if (isEndGame) co_return;
            if (IFormationGrid* grid = GetFormationGrid(BOT_TEAM)) grid->CalculateWarriorsDefPos(nightWarriors);
        }
        co_await engine::WaitForSeconds(wave.delayedPushTime);
        if (isEndGame) co_return;
        // The order goes to all living troops of the night, including those an earlier wave left
        // behind.
        for (const engine::PooledHandle<Troop>& h : nightTroops)
            if (Troop* t = h.Get(); t && t->IsAlive()) t->SetCurrentBehaviour(TroopBehaviours::Attack);
    }
    if (sent == 0) {
        // Nights that send nobody would be survived one a frame, each with its chest roll and record.
        Log::Error("[Battle] HellModeSetting: night " + std::to_string(curNight + 1) +
                   " sent no troop; no more nights follow");
        nightRunning = false;
        hellSetting = nullptr;
        co_return;
    }
    std::function<bool()> cleared = [this] { return isEndGame || AllGone(nightTroops); };
    // The test also passes once the battle has ended, so the fall of the player's castle wakes
    // this routine while enemies still stand.
    co_await engine::WaitUntil(cleared);
    nightRunning = false;
}

// Without a ready ad this returns at once, and callers do not wait for one that is shown. The
// callback ignores how the ad ended and loads the next one in each case.
void BattlefieldController::ShowHellInterstitial() {
    AdsManager& ads = AdsManager::Instance();
    if (!ads.IsInterstitialAdReady()) return;
    GameAnalytics::Instance().AdsImpression(AnalyticsConstants::interstitial, AnalyticsConstants::endless);
    ads.ShowInterstitial([](AdsCallbackType) {
        GameAnalytics::Instance().AdsComplete(AnalyticsConstants::interstitial, AnalyticsConstants::endless);
        AdsManager::Instance().LoadInterstitialAds();
    });
}

// Closes a survived night: a chest draw, then either the chest popup or a second draw for an ad,
// then the night count and the best score. With the popup up, the next night does not start until
// it is confirmed or goes away.
engine::Routine BattlefieldController::HellNightEnd() {
    const std::shared_ptr<const HellModeScriptableObject> setting = hellSetting;
    if (isEndGame || !setting) co_return;
    const float chance = HellChestChance(setting->treasureRate, curNight);
    Log::Info("Consider for reward rate: " + engine::ToString(chance) + " %");
    // The chance is a percentage, so 8 wins on draws below 0.08.
    if (Draw() < chance / 100.0f) {
        DataUtility::RoammingData().AddTreasureChest(1, AnalyticsConstants::campaign);
        // Saved now: a game closed during the nights that follow must not lose it.
        DataUtility::RequestSaveRoamingData(true);
        needSaveWhenPause = true;
        chestConfirmed = false;
        PanelController* panels = PanelController::Instance();
        ::PopupMessage* popup = panels ? panels->PopupMessage() : nullptr;
        if (popup) {
            // The popup can call back after this controller is gone, so the closure holds a handle
            // and not a plain pointer.
            const engine::Handle<BattlefieldController> self(this);
            auto confirm = [self] {
                BattlefieldController* battle = self.Get();
                // The button and the closing of the popup both end up here; the flag lets the
                // first through, so a chest leads to at most one ad.
                if (!battle || battle->chestConfirmed) return;
                battle->chestConfirmed = true;
                if (!battle->isEndGame) battle->ShowHellInterstitial();
            };
            const std::string title = GameLocalize::GetText("MSG_GOT_TREASURE_OF_STARS");
            popup->Open(title, {}, GameLocalize::GetText("CONTINUE"), confirm);
            // Escape, or anything else that shuts this opening, confirms as the button does, or
            // the night loop would wait for good. An opening still queued behind another shows
            // other text while that one shuts.
            const std::string shown = PopupMessage::TitleText(title, {});
            const engine::Handle<::PopupMessage> watched(popup);
            // The popup is shared, so a callback already set on it is kept, run first by the new
            // one, and put back after the wait.
            std::function<void()> before = popup->CbOnDisable;
            popup->CbOnDisable = [watched, shown, confirm, before] {
                if (before) before();
                const ::PopupMessage* p = watched.Get();
                if (!p || p->ShownText() == shown) confirm();
            };
            // The wait also ends when the battle is over or the popup object no longer exists,
            // since neither case would bring a confirmation.
            std::function<bool()> read = [this, watched] { return chestConfirmed || isEndGame || !watched; };
            co_await engine::WaitUntil(read);
            if (::PopupMessage* p = watched.Get()) p->CbOnDisable = before;
        }
        // Set even when no popup was available or the wait ended for another reason, so that a
        // confirmation arriving late does not open an ad in the middle of the next night.
        chestConfirmed = true;
        if (isEndGame) co_return;
    } else if (chance / 100.0f > Draw()) {
        // Reached only when the chest draw failed and a second draw at the same chance passed.
        // With a chance of 8 that is 0.92 times 0.08, about 7.4 percent of nights.
        ShowHellInterstitial();
    }

    // After this step curNight equals the number of nights survived, which is the figure compared
    // with the best score: the end of the first night scores 1. An equal score is not a new best.
    curNight += 1;
    if (GameServicesWrapper::BestScoreHellMode() < curNight) {
        GameServicesWrapper::SetBestScoreHellMode(curNight);
        DataUtility::RequestSaveRoamingData(true);
        newBestHellModeScore = true;
        Log::Info("NEW BEST SCORE IS RECORDED : " + std::to_string(curNight));
    }
}
