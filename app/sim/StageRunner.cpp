#include "app/sim/StageRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SceneRenderer.h"
#include "engine/platform/FileWriter.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRenderPass.h"
#include "game/abilities/Ability.h"
#include "game/abilities/CollectableCoinObject.h"
#include "game/abilities/Talent.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/PopupStageIntro.h"
#include "game/battle/SlingCamera.h"
#include "game/defs/MagicBookType.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/GamePlayConfigScriptableObject.h"
#include "game/data/GodEquipmentScriptableObject.h"
#include "game/data/OlympusScriptaleObject.h"
#include "game/data/PlayerRoammingData.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/data/UnitRoammingData.h"
#include "game/frame/EventConnection.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/PathObjectConstants.h"
#include "game/panels/JoystickArea.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"
#include "game/units/UnitManager.h"
#include "game/ui/PanelCharView.h"

// jemalloc's control call, where the build allocates through it (a weak reference: none otherwise)
extern "C" int mallctl(const char* name, void* oldp, std::size_t* oldlenp, void* newp, std::size_t newlen)
    __attribute__((weak));

namespace hellas::sim {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kShotWidth = 1280, kShotHeight = 720;

// The process's resident memory in megabytes, 0 where the system does not say.
double ResidentMb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0.0;
    long size = 0, resident = 0;
    const bool read = std::fscanf(f, "%ld %ld", &size, &resident) == 2;
    std::fclose(f);
    return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

// What the program holds on the heap in megabytes, 0 where the allocator does not say. Set
// beside the resident memory it tells what the game keeps from what the allocator keeps round
// it (pages it has not handed back, huge pages filled out by the kernel).
double HeapInUseMb() {
    constexpr double kMb = 1024.0 * 1024.0;
    if (mallctl) {
        std::uint64_t epoch = 1;
        std::size_t size = sizeof epoch;
        mallctl("epoch", &epoch, &size, &epoch, size);  // the figures are refreshed by a new epoch
        std::size_t allocated = 0;
        size = sizeof allocated;
        if (mallctl("stats.allocated", &allocated, &size, nullptr, 0) == 0) return static_cast<double>(allocated) / kMb;
        return 0.0;
    }
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / kMb;
}

// How often the scripted player looks at the battle, in seconds of game time.
constexpr float kThinkEvery = 0.5f;
// Seconds a player leaves the result popup open before the record is read (the end has paid at once).
constexpr float kPayWait = 2.5f;
// Hunters first: food pays for everything else; but no more of them while the food in hand
// buys this many of the dearest troops, as a player leaves food it cannot spend ungathered.
constexpr int kHunters = 4;
constexpr int kHuntersWhileUnder = 5;
// Own strength over the enemy's at which the scripted player attacks, and below which it falls back.
constexpr float kAttackRatio = 1.4f;
constexpr float kDefendRatio = 0.9f;
// Food in hand, in prices of the dearest troop, past which the player queues orders beyond two,
// up to this many.
constexpr int kQueueWhileOver = 3;
constexpr std::size_t kLongestQueue = 12;

struct EndWatch {
    bool ended = false;
    bool won = false;
    bool known = false;
};
EndWatch g_end;

void OnCompleteGame(engine::Component*, const EventParam& param) {
    if (g_end.ended) return;
    g_end.ended = true;
    if (const bool* won = std::any_cast<bool>(&param)) {
        g_end.won = *won;
        g_end.known = true;
    }
}

// The troops each side built in the battle being played, by template name.
std::array<std::map<std::string, int>, 2>* g_ordered = nullptr;

void OnBuildTroop(engine::Component* sender, const EventParam&) {
    const auto* troop = dynamic_cast<const Troop*>(sender);
    if (!troop || !g_ordered) return;
    const int side = troop->TeamIndex() == BattlefieldController::PLAYER_TEAM ? 0 : 1;
    ++(*g_ordered)[static_cast<std::size_t>(side)][troop->Name()];
}

// The run's data folder: the one asked for, kept; or a fresh temporary one of its own, so no run
// ever touches the player's save, removed once the writer thread has written its last file.
class DataFolder {
public:
    explicit DataFolder(const std::string& asked) {
        if (!asked.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(asked, ec);
            if (std::filesystem::is_directory(asked, ec)) path_ = asked;
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "hellas-sim-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) return;
        path_ = buffer.data();
        temporary_ = true;
    }
    ~DataFolder() {
        engine::FileWriter::Instance().Finish();
        std::error_code ec;
        if (temporary_) std::filesystem::remove_all(path_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

const char* DifficultyName(int d) { return d == 0 ? "easy" : d == 2 ? "hard" : "normal"; }

// Why a stage cannot be played, before a battle is opened for it; empty when it can.
std::string MissingStage(const RunOptions& o) {
    if (o.mode == Mode::Campaign) {
        const std::string path = PathObjectConstants::GetCampaignStage(static_cast<DifficultyType>(o.difficulty), o.stage);
        if (path.empty() || !BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(path, true))
            return "campaign stage " + std::to_string(o.stage) + " (" + DifficultyName(o.difficulty) +
                   ") does not exist: no stage record " + path;
    } else if (o.mode == Mode::Olympus) {
        const auto data = BaseData::Instance().GetDataFromResources<OlympusScriptaleObject>(
            PathObjectConstants::GetOlympushData(), true);
        const std::size_t count = data ? data->stages.size() : 0;
        if (o.stage < 1 || static_cast<std::size_t>(o.stage) > count)
            return "olympus stage " + std::to_string(o.stage) + " does not exist: there are " + std::to_string(count);
    }
    return {};
}

// Opens the game on the run's data folder; false with the reason in `result`.
bool Configure(const RunOptions& options, const DataFolder& data, RunResult& result) {
    if (data.path().empty()) {
        result.outcome = "error";
        result.error = options.dataDir.empty() ? "no temporary folder for the run's saved record"
                                               : "the data folder " + options.dataDir + " cannot be made";
        return false;
    }
    engine::AppOptions app;
    app.headless = true;
    app.seed = options.seed;
    app.seedGiven = true;
    app.dataDir = data.path().string();
    app.resources = options.resources;
    app.executable = options.executable;
    app.log = options.log;
    std::string problem;
    if (!engine::Application::Configure(app, &problem)) {
        result.outcome = "error";
        result.error = problem;
        return false;
    }
    // A run's own warnings (troops without a chest point, posts nobody listens to) would bury the
    // result line; errors still show.
    if (!options.log) engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    return true;
}

// The profile's upgrades so far, as one JSON object.
std::string Upgrades(PlayerRoammingData& record) {
    int unlocked = 0, talents = 0, skills = 0, costumes = 0;
    if (record.units)
        for (const auto& unit : *record.units) {
            if (!unit) continue;
            unlocked += unit->isUnlocked ? 1 : 0;
            if (unit->talentLevels)
                for (int v : *unit->talentLevels) talents += v;
            if (unit->enhanceSkillLevels)
                for (int v : *unit->enhanceSkillLevels) skills += v;
            if (unit->unlockedCostumes) costumes += static_cast<int>(unit->unlockedCostumes->size());
        }
    int books = 0;
    for (int b = 0; b <= static_cast<int>(MagicBookItems::TheAuraOfZeus); ++b)
        books += std::max(0, record.GetMagicBookQuantity(static_cast<MagicBookType>(b)));
    char line[256];
    std::snprintf(line, sizeof line,
                  "{\"coins\": %lld, \"exp\": %lld, \"unlockedKinds\": %d, \"talentLevels\": %d, \"skillLevels\": %d, "
                  "\"costumes\": %d, \"books\": %d}",
                  static_cast<long long>(record.Money()), static_cast<long long>(record.Exp()), unlocked, talents, skills, costumes, books);
    return line;
}

void Mix(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
}

// What can be seen of every unit this frame: where it is, its hit points, its side.
void FoldFrame(std::uint64_t& h, std::vector<Unit*>& units) {
    UnitManager* manager = UnitManager::Instance();
    if (!manager) return;
    manager->GetAllUnitActive(units);
    for (const Unit* u : units) {
        const engine::Vector3 p = u->Position();
        const float v[] = {p.x, p.y, p.z, u->RuntimeBattleStats().hitPoint};
        Mix(h, v, sizeof v);
        const int team = u->TeamIndex();
        Mix(h, &team, sizeof team);
    }
}

// The player of the scripted runs: what a plain player does with the spawn bar and the army
// orders, through the same calls.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(bool acts) : acts_(acts) {}

    void Think() {
        DismissIntro();
        DismissMessage();
        if (!acts_) return;
        BattlefieldController* battle = BattlefieldController::Instance();
        if (!battle) return;
        TeamManager* own = battle->PlayerTeamManager.Get();
        TeamManager* enemy = battle->BotTeamManager.Get();
        if (!own) return;
        if (Castle* castle = own->MainCastle(); castle && !castle->IsDestroyed()) Order(*castle);
        const float enemyStrength = enemy ? enemy->AllTroopsStrength() : 0.0f;
        const float ratio = own->AllTroopsStrength() / std::max(1.0f, enemyStrength);
        if (ratio >= kAttackRatio && own->CurrentArmyState != ArmyState::Attack)
            own->SetArmyState(ArmyState::Attack, false);
        else if (ratio < kDefendRatio && own->CurrentArmyState == ArmyState::Attack)
            own->SetArmyState(ArmyState::Defense, false);
    }

    // In Olympus the coins lie where the golden troops fell and only a troop that walks over one
    // takes it. The player taps one of its troops (the input controller's selection) and walks it
    // with the joystick to the nearest coin, and lets it go once none lies on the field. Called
    // every frame; the coins are looked for at each think.
    void Steer(const std::vector<Unit*>& units) {
        if (!acts_ || BattlefieldController::ModeIndex != static_cast<int>(GameModeType::Olympus)) return;
        TroopInputController* input = TroopInputController::Instance();
        SlingCamera* camera = SlingCamera::Instance();
        JoystickArea* stick = camera ? camera->joyStickArea.Get() : nullptr;
        if (!input || !stick) return;
        CollectableCoinObject* coin = coin_.Get();
        if (coin && (coin->IsPickedUp() || !coin->gameObject()->activeInHierarchy())) coin = nullptr;
        Troop* held = held_.Get();
        if (held && (!held->IsAlive() || input->SelectedTroop() != held)) held = nullptr;
        if (!coin) {
            if (held) Release(*input, *stick);
            return;
        }
        if (!held) {
            held = NearestTroop(units, coin->transform().position());
            if (!held) return;
            input->SetSelectionUnit(held);
            held_.Reset(held);
        }
        engine::Vector3 way = coin->transform().position() - held->Position();
        way.y = 0.0f;
        if (way.sqrMagnitude() < 1e-6f) return;
        engine::PointerEventData drag;
        drag.position = kStickOrigin;
        if (!pressed_) {
            stick->OnPointerDown(drag);
            pressed_ = true;
        }
        const engine::Vector3 unit = way.normalized();
        drag.position = kStickOrigin + engine::Vector2(unit.x, unit.z) * stick->radiusThreshold;
        stick->OnDrag(drag);
    }

    // The coin the held troop walks to: the one lying nearest to it (or to the player's castle
    // while none is held).
    void LookForCoins() {
        if (!acts_ || BattlefieldController::ModeIndex != static_cast<int>(GameModeType::Olympus)) return;
        const BattlefieldController* battle = BattlefieldController::Instance();
        const TeamManager* own = battle ? battle->PlayerTeamManager.Get() : nullptr;
        const Troop* held = held_.Get();
        const engine::Vector3 from = held ? held->Position() : own ? own->transform().position() : engine::Vector3{};
        const int found = engine::Physics::OverlapSphereNonAlloc(from, kCoinSight, coins_,
                                                                 1 << CollectableCoinObject::CoinLayer);
        coin_.Reset();
        for (int i = 0; i < found; ++i) {
            engine::Collider* c = coins_[static_cast<std::size_t>(i)];
            auto* coin = c ? c->gameObject()->GetComponent<CollectableCoinObject>() : nullptr;
            if (coin && !coin->IsPickedUp() && coin->gameObject()->activeInHierarchy()) {
                coin_.Reset(coin);  // nearest first
                return;
            }
        }
    }

    // The price of the dearest troop kind the player can order.
    int DearestPrice() {
        LoadKinds();
        int price = 0;
        for (const Kind& k : kinds_) price = std::max(price, static_cast<int>(k.config.hudStats.foodCost));
        return price;
    }

private:
    struct Kind {
        AllTroopName name;
        CharacterDataSet config;
        float strength;
    };

    // The intro waits for a press of its close button; both players press it.
    void DismissIntro() {
        BattlefieldController* battle = BattlefieldController::Instance();
        BattlefieldUIController* ui = battle ? battle->UiController() : nullptr;
        PopupStageIntro* intro = ui ? ui->popupStageIntro.Get() : nullptr;
        if (!intro || !intro->gameObject()->activeInHierarchy()) return;
        if (engine::Button* close = intro->buttonClose.Get()) close->onClick.Invoke();
    }

    // A message such as the endless run's chest waits for its button; both players press it.
    void DismissMessage() {
        PanelController* panels = PanelController::Instance();
        ::PopupMessage* popup = panels ? panels->PopupMessage() : nullptr;
        if (popup && popup->gameObject()->activeInHierarchy()) popup->ClickButton();
    }

    void LoadKinds() {
        if (!kinds_.empty()) return;
        PlayerRoammingData& record = DataUtility::RoammingData();
        for (int i = 0; i <= static_cast<int>(AllTroopName::Cyclops); ++i) {
            const UnitRoammingData* unit = record.GetUnitData(static_cast<UnitType>(i + 1));
            if (!unit || !unit->isUnlocked) continue;
            const auto name = static_cast<AllTroopName>(i);
            CharacterDataSet config = GameDataUtility::LoadCharactersConfig(ToString(name));
            const UnitBattleStats& s = config.battleStats;
            const float strength = s.hitPoint * s.attackDamage / std::max(0.1f, s.baseAttackTime);
            kinds_.push_back({name, config, strength});
        }
        std::stable_sort(kinds_.begin(), kinds_.end(),
                         [](const Kind& a, const Kind& b) { return a.strength > b.strength; });
    }

    void Order(Castle& castle) {
        LoadKinds();
        // Two orders keep the gate busy; with food to spare the player taps on and lets it wait
        // in the queue rather than in the store, until what waits is about what it would buy.
        const bool spare = castle.ManufacturedFoods >= kQueueWhileOver * DearestPrice();
        if (castle.QueuedOrders() >= (spare ? kLongestQueue : 2)) return;
        auto place = [&](const Kind& k) {
            return castle.OrderSpawn(k.name, k.config.hudStats.preparingDuration, k.config.hudStats.foodCost,
                                     k.config.hudStats.populationSlots);
        };
        const bool foodShort = castle.ManufacturedFoods < kHuntersWhileUnder * DearestPrice();
        for (const Kind& k : kinds_)
            if (k.name == AllTroopName::Hunter && foodShort &&
                castle.CountTroopsByName(AllTroopName::Hunter, true) < kHunters) {
                place(k);
                return;
            }
        for (const Kind& k : kinds_)
            if (k.name != AllTroopName::Hunter && place(k)) return;
    }

    static Troop* NearestTroop(const std::vector<Unit*>& units, const engine::Vector3& to) {
        Troop* nearest = nullptr;
        float best = 0.0f;
        for (Unit* u : units) {
            auto* troop = dynamic_cast<Troop*>(u);
            if (!troop || troop->TeamIndex() != BattlefieldController::PLAYER_TEAM || !troop->IsThisValidForAttack())
                continue;
            const float d = engine::Vector3::Distance(troop->Position(), to);
            if (!nearest || d < best) {
                nearest = troop;
                best = d;
            }
        }
        return nearest;
    }

    void Release(TroopInputController& input, JoystickArea& stick) {
        engine::PointerEventData up;
        up.position = kStickOrigin;
        if (pressed_) stick.OnPointerUp(up);
        pressed_ = false;
        input.ClearCurrentSelection();
        held_.Reset();
    }

    // Where the thumb presses the joystick; only the drag from it counts.
    static constexpr engine::Vector2 kStickOrigin{200.0f, 200.0f};
    // Farther than the whole field: every coin lying on it is seen.
    static constexpr float kCoinSight = 120.0f;

    bool acts_;
    std::vector<Kind> kinds_;
    engine::PooledHandle<Troop> held_;
    engine::PooledHandle<CollectableCoinObject> coin_;
    bool pressed_ = false;
    std::array<engine::Collider*, 64> coins_{};
};

// For the picture the view slides along with the player's foremost troop, as a player scrolls it.
void LookAtTheFront(const std::vector<Unit*>& units) {
    SlingCamera* camera = SlingCamera::Instance();
    if (!camera) return;
    float front = -1.0e9f;
    for (const Unit* u : units)
        if (u->TeamIndex() == BattlefieldController::PLAYER_TEAM && dynamic_cast<const Troop*>(u))
            front = std::max(front, u->Position().x);
    if (front < -1.0e8f) return;
    const float target = SlingCamera::ZoneOf({front, 0.0f, 0.0f});
    camera->NormalizedPosition += (target - camera->NormalizedPosition) * 0.05f;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(q * v.size())) - 1);
    return v[i];
}

// Why the battle ended, read from the field as it was left; empty while it goes on.
std::string EndReason(const RunOptions& o, const RunResult& r) {
    BattlefieldController* battle = BattlefieldController::Instance();
    if (!battle) return {};
    auto fallen = [](TeamManager* side) {
        Castle* castle = side ? side->MainCastle() : nullptr;
        return castle && !castle->IsAlive();
    };
    if (fallen(battle->PlayerTeamManager.Get())) return "fortress fallen";
    if (o.mode == Mode::Olympus && battle->OlympusCoinBudget() > 0 && r.coins >= battle->OlympusCoinBudget())
        return "budget collected";
    // A castle down with its late bosses still standing is no end: the run ran out of time.
    if (r.outcome == "timeout") return "time up";
    if (fallen(battle->BotTeamManager.Get())) return "castle fallen";
    if (g_end.ended && o.mode != Mode::Campaign) return "time up";
    if (g_end.ended) return g_end.won ? "castle fallen" : "time up";
    return {};
}

// The share of its hit points the player's fortress has left, 1 while there is none to look at.
double FortressShare() {
    const BattlefieldController* battle = BattlefieldController::Instance();
    const TeamManager* own = battle ? battle->PlayerTeamManager.Get() : nullptr;
    const Castle* castle = own ? own->MainCastle() : nullptr;
    if (!castle) return 1.0;
    const float most = castle->BaseBattleStats().hitPoint;
    if (most <= 0.0f) return 1.0;
    return std::clamp(static_cast<double>(castle->RuntimeBattleStats().hitPoint / most), 0.0, 1.0);
}

// One battle on the record as it stands: the game opened on its data folder already.
void PlayBattle(const RunOptions& options, RunResult& result) {
    if (const std::string missing = MissingStage(options); !missing.empty()) {
        result.outcome = "error";
        result.error = missing;
        return;
    }
    {
        PlayerRoammingData& record = DataUtility::RoammingData();
        const int starsBefore = record.TreasureChestStarPoint();
        const std::int64_t coinsBefore = record.Money(), expBefore = record.Exp();
        switch (options.mode) {
        case Mode::Campaign:
            BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Campaign);
            BattlefieldController::StageIndex = options.stage;
            BattlefieldController::DifficultyIndex = options.difficulty;
            break;
        case Mode::Olympus:
            BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Olympus);
            BattlefieldController::StageIndex = options.stage - 1;
            BattlefieldController::DifficultyIndex = static_cast<int>(DifficultyType::NONE);
            break;
        case Mode::Hell:
            BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Hell);
            BattlefieldController::StageIndex = options.stage;
            BattlefieldController::DifficultyIndex = options.difficulty;
            break;
        }
        g_end = {};
        // Each battle's world starts its clock again at 0: the play-time counter counts this
        // battle from there, not from where the battle before it left the clock.
        DataUtility::lastTimeSavedLocal = 0.0;
        // The battle's chance starts from its own seed, not from whatever the battles before it
        // in this process left in the random source: a campaign's stage replays alone.
        engine::Random::InitState(options.seed);

        engine::World world;
        // The picture is drawn by the software renderer into a frame of its own, as in a window.
        // Only the frame it shows is drawn, unless every frame is asked for; a drawn frame is
        // presented, so the device trims its copies as a window's frame does.
        std::unique_ptr<engine::SdlRenderDevice> device;
        if (!options.screenshot.empty()) {
            setenv("SDL_VIDEODRIVER", "dummy", 0);
            device = engine::SdlRenderDevice::CreateOffscreen(kShotWidth, kShotHeight);
            if (device) {
                if (options.drawAll) engine::RenderDevice::SetCurrent(device.get());
            } else {
                result.screenshotError = "no software renderer to draw it";
            }
        }
        // One picture, taken once: a write that failed (a full disk) is not tried again each frame.
        bool shotTaken = false;
        auto shoot = [&] {
            if (!device || shotTaken) return;
            shotTaken = true;
            if (!options.drawAll) {
                engine::RenderDevice::SetCurrent(device.get());
                world.Module<engine::SceneRenderer>().Render();
                world.Module<engine::UIRenderPass>().Render();
                engine::RenderDevice::SetCurrent(nullptr);
            }
            std::vector<std::uint8_t> pixels;
            int w = 0, h = 0;
            const bool read = device->ReadPixels(pixels, w, h);
            device->Present();
            if (!read) {
                result.screenshotError = "the frame cannot be read back";
                return;
            }
            auto shot = engine::Texture::Create(w, h);
            std::copy(pixels.begin(), pixels.end(), shot->data());
            result.screenshotWritten = shot->WritePng(options.screenshot, &result.screenshotError);
        };
        if (!engine::SceneManager::LoadSceneNow("Battle")) {
            result.outcome = "error";
            result.error = "the battle scene could not be loaded";
        } else {
            EventConnection completion(EventDispatcher::Instance(), EventID::CompleteGame,
                                       EventCallback::Function(&OnCompleteGame));
            EventConnection builds(EventDispatcher::Instance(), EventID::BuildTroop,
                                   EventCallback::Function(&OnBuildTroop));
            g_ordered = &result.ordered;
            ScriptedPlayer player(options.player == PlayerKind::Scripted);
            std::vector<double> steps;
            std::vector<double> banked;
            double fortressLowest = 1.0;  // of the fortress's hit points, looked at each frame
            std::vector<Unit*> units;
            std::uint64_t hash = 1469598103934665603ull;
            double gameTime = 0.0, nextThink = 0.0;
            using Clock = std::chrono::steady_clock;
            bool left = false;  // the battle went back to the menu without an end
            while (!g_end.ended && !world.QuitRequested() && gameTime < options.maxSeconds) {
                if (engine::Time::timeScale() > 0.0f && engine::Time::timeScale() != options.speed)
                    engine::Time::SetTimeScale(options.speed);
                if (gameTime >= nextThink) {
                    if (const BattlefieldController* b = BattlefieldController::Instance())
                        if (const TeamManager* own = b->PlayerTeamManager.Get())
                            if (const Castle* castle = own->MainCastle())
                                banked.push_back(castle->ManufacturedFoods);
                    player.Think();
                    player.LookForCoins();
                    nextThink = gameTime + kThinkEvery;
                }
                player.Steer(units);
                const auto t0 = Clock::now();
                world.Step(kStep);
                fortressLowest = std::min(fortressLowest, FortressShare());
                if (device && options.drawAll) device->Present();
                steps.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                const double minutesBefore = std::floor(gameTime / 60.0);
                gameTime += static_cast<double>(kStep) * engine::Time::timeScale();
                if (options.drawMemory && std::floor(gameTime / 60.0) > minutesBefore) {
                    result.residentMb.push_back(ResidentMb());
                    result.heapMb.push_back(HeapInUseMb());
                }
                FoldFrame(hash, units);
                ++result.frames;
                if (device) LookAtTheFront(units);
                if (gameTime >= options.screenshotAt) shoot();
                if (!BattlefieldController::Instance()) {
                    left = true;
                    break;
                }
            }
            g_ordered = nullptr;
            shoot();
            const BattlefieldController* battle = BattlefieldController::Instance();
            result.battleSeconds = battle ? battle->TimeElapsed() : gameTime;
            if (g_end.ended) {
                if (options.mode == Mode::Olympus) result.outcome = "ended";
                else result.outcome = g_end.known && g_end.won ? "won" : "lost";
            }
            if (battle) {
                result.coins = battle->CollectedCoin();
                result.nights = battle->CurNight();
            }
            result.reason = EndReason(options, result);
            result.fortressLost = result.reason == "fortress fallen" ? 1.0 : 1.0 - fortressLowest;
            if (left) {
                result.outcome = "error";
                result.error = "the battle went back to the menu";
            }
            // The player reads the result popup a moment before leaving.
            for (int f = 0; g_end.ended && !left && f < static_cast<int>(kPayWait / kStep); ++f) {
                world.Step(kStep);
                if (!BattlefieldController::Instance()) break;
            }
            double sum = 0.0;
            for (double s : steps) sum += s;
            result.meanStepMs = steps.empty() ? 0.0 : sum / static_cast<double>(steps.size());
            result.p99StepMs = Percentile(steps, 0.99);
            result.foodBankedMedian = static_cast<int>(Percentile(banked, 0.5));
            result.foodBankedWorst = static_cast<int>(Percentile(banked, 1.0));
            result.tenDearest = 10 * player.DearestPrice();
            result.totalTimePlayed = DataUtility::RoammingData().totalTimePlayed;
            result.stateHash = hash;
            result.stars = DataUtility::RoammingData().TreasureChestStarPoint() - starsBefore;
            result.coinsPaid = static_cast<int>(DataUtility::RoammingData().Money() - coinsBefore);
            result.expPaid = static_cast<int>(DataUtility::RoammingData().Exp() - expBefore);
            result.upgrades = Upgrades(DataUtility::RoammingData());
        }
        world.Shutdown();
        if (device) engine::RenderDevice::SetCurrent(nullptr);
    }
}

// Every talent of every unit kind at the highest level its template allows.
void TalentsAtCap(PlayerRoammingData& record) {
    if (!record.units) return;
    for (const auto& unit : *record.units) {
        if (!unit || !unit->talentLevels) continue;
        engine::GameObject* unitTemplate = BaseData::Instance().GetDataFromResources<engine::GameObject>(
            PathObjectConstants::GetUnit(unit->prefabName), true);
        if (!unitTemplate) continue;
        std::vector<std::int32_t> caps;
        for (const auto& component : unitTemplate->components())
            if (const auto* talent = dynamic_cast<const Talent*>(component.get()))
                caps.push_back(talent->LevelUpgradeableCount() - 1);
        unit->TryAssignTalentLvls(caps);
    }
}

// Steps of a skill that make one level of it (the unit view's ten).
constexpr int kStepsPerSkillLevel = 10;

// One thing the player could buy now: its price in coins and experience and how it is paid.
struct Purchase {
    std::int64_t coins = 0, exp = 0;
    std::function<void()> buy;
};

// The template's talents and skills of an unlocked kind, as the unit view lists them.
void KindPurchases(UnitRoammingData& unit, const GamePlayConfigScriptableObject* config, std::vector<Purchase>& out) {
    engine::GameObject* unitTemplate = BaseData::Instance().GetDataFromResources<engine::GameObject>(
        PathObjectConstants::GetUnit(unit.prefabName), true);
    if (!unitTemplate) return;
    std::size_t talent = 0;
    for (const auto& component : unitTemplate->components()) {
        const auto* t = dynamic_cast<const Talent*>(component.get());
        if (!t) continue;
        const std::size_t i = talent++;
        const int level = unit.talentLevels && i < unit.talentLevels->size() ? (*unit.talentLevels)[i] : 0;
        if (level >= t->LevelUpgradeableCount() - 1) continue;
        out.push_back({0, PanelCharView::TalentUpgradeExp, [&unit, i, level] {
                           auto& levels = unit.talentLevels;
                           if (!levels) levels.emplace();
                           if (levels->size() <= i) levels->resize(i + 1, 0);
                           (*levels)[i] = level + 1;
                           PlayerRoammingData& record = DataUtility::RoammingData();
                           record.SetExp(record.Exp() - PanelCharView::TalentUpgradeExp,
                                         std::string(PanelCharView::ScreenTag));
                       }});
    }
    if (!config) return;
    const UnitType kind = unit.GetUnitType();
    // The unit view's skill rows: the template's abilities that show in it, in order.
    int slot = -1;
    for (const auto& component : unitTemplate->components()) {
        const auto* ability = dynamic_cast<const Ability*>(component.get());
        if (!ability) continue;
        ++slot;
        if (!ability->CanShowUI() || !config->CanUpgradeSkill(kind, slot)) continue;
        // A skill grows only by whole levels, ten steps each: a step alone changes nothing in
        // battle, so the offer is the steps up to the next level, paid together.
        const int enhance = unit.GetEnhanceSkillLevel(slot);
        const int limit = config->GetUpgradeSkillLimitEnhanceLevel(kind, slot);
        if (enhance >= limit) continue;
        const int target = std::min(limit, (enhance / kStepsPerSkillLevel + 1) * kStepsPerSkillLevel);
        std::optional<std::vector<BaseItem>> cost = config->GetUpgradeSkillCost(kind, slot, unit.GetSkillLevel(slot));
        if (!cost) continue;
        Purchase p;
        for (const BaseItem& item : *cost) {
            const std::int64_t steps = target - enhance;
            if (item.type == static_cast<std::int32_t>(ItemType::Coin)) p.coins += item.quantity * steps;
            else if (item.type == static_cast<std::int32_t>(ItemType::Exp)) p.exp += item.quantity * steps;
        }
        p.buy = [&unit, slot, enhance, target, cost = *cost] {
            // Step by step, as the unit view pays them.
            for (int step = enhance; step < target; ++step) {
                unit.SetEnhanceSkillLevel(slot, step + 1);
                DataUtility::AddSpentData(&cost, std::string("upgrade_skill"), false);
            }
        };
        out.push_back(std::move(p));
    }
}

// The costume set every unlocked kind is to wear: the dearest one any of them owns, or, once all
// of them own it, the next dearer one.
void CostumePurchase(const std::vector<UnitRoammingData*>& kinds, std::vector<Purchase>& out) {
    const auto data = BaseData::Instance().GetDataFromResources<GodEquipmentScriptableObject>(
        PathObjectConstants::GetGodEquipmentData(), true);
    if (!data || kinds.empty()) return;
    std::vector<GodEquipmentItemByType> sets;
    for (const GodEquipmentItemByType& entry : data->equipmentSets)
        if (entry.equipment != TroopClothSets::None && entry.price > 0) sets.push_back(entry);
    std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.price < b.price; });
    std::size_t next = 0;
    for (std::size_t s = 0; s < sets.size(); ++s)
        for (const UnitRoammingData* unit : kinds)
            if (unit->IsUnclockedCloth(sets[s].equipment)) next = s;
    auto everyKind = [&](std::size_t s) {
        return std::all_of(kinds.begin(), kinds.end(),
                           [&](const UnitRoammingData* u) { return u->IsUnclockedCloth(sets[s].equipment); });
    };
    if (next < sets.size() && everyKind(next)) ++next;
    if (next >= sets.size()) return;
    const GodEquipmentItemByType set = sets[next];
    std::vector<UnitRoammingData*> bare;
    for (UnitRoammingData* unit : kinds)
        if (!unit->IsUnclockedCloth(set.equipment)) bare.push_back(unit);
    out.push_back({static_cast<std::int64_t>(set.price) * static_cast<std::int64_t>(bare.size()), 0, [bare, set] {
                       PlayerRoammingData& record = DataUtility::RoammingData();
                       for (UnitRoammingData* unit : bare) {
                           record.SetMoney(record.Money() - set.price, std::string(PanelCharView::ScreenTag));
                           unit->GotCloth(set.equipment);
                           unit->SetEquipedCostume(static_cast<std::int32_t>(set.equipment));
                       }
                   }});
}

}  // namespace

int SpendLikeAPlayer() {
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (!record.units) return 0;
    const auto config = BaseData::Instance().GetDataFromResources<GamePlayConfigScriptableObject>(
        PathObjectConstants::GetGamePlayData(), true);
    std::vector<UnitRoammingData*> kinds;
    // The troop kinds: the fortress has a record too, but no skills to raise and no sets to wear.
    for (const auto& unit : *record.units) {
        if (!unit || !unit->isUnlocked) continue;
        engine::GameObject* unitTemplate = BaseData::Instance().GetDataFromResources<engine::GameObject>(
            PathObjectConstants::GetUnit(unit->prefabName), true);
        if (unitTemplate && unitTemplate->GetComponent<Troop>()) kinds.push_back(unit.get());
    }
    int bought = 0;
    for (std::vector<Purchase> offers;; offers.clear()) {
        for (UnitRoammingData* unit : kinds) KindPurchases(*unit, config.get(), offers);
        CostumePurchase(kinds, offers);
        const Purchase* cheapest = nullptr;
        for (const Purchase& p : offers)
            if (p.coins <= record.Money() && p.exp <= record.Exp() &&
                (!cheapest || p.coins + p.exp < cheapest->coins + cheapest->exp))
                cheapest = &p;
        if (!cheapest) break;
        cheapest->buy();
        ++bought;
    }
    // Between battles no scene runs the save queue: the record is written at once, with no play
    // time added for the moment spent in the shop.
    if (bought > 0) {
        DataUtility::lastTimeSavedLocal = engine::Time::time();
        DataUtility::SaveRoammingData(false);
    }
    return bought;
}

RunResult RunStage(const RunOptions& options) {
    RunResult result;
    const DataFolder data(options.dataDir);
    if (!Configure(options, data, result)) return result;
    PlayerRoammingData& record = DataUtility::RoammingData();
    if (options.unlockAll && record.units)
        for (const auto& unit : *record.units)
            if (unit) unit->isUnlocked = true;
    if (options.talentsAtCap) TalentsAtCap(record);
    PlayBattle(options, result);
    return result;
}

bool RunCampaign(const RunOptions& options, const std::function<void(const RunOptions&, const RunResult&)>& report) {
    RunResult opening;
    const DataFolder data(options.dataDir);
    if (!Configure(options, data, opening)) {
        report(options, opening);
        return false;
    }
    if (options.talentsAtCap) TalentsAtCap(DataUtility::RoammingData());
    RunOptions battle = options;
    battle.mode = Mode::Campaign;
    battle.inOrder = true;
    battle.campaignSeed = options.seed;
    for (battle.stage = 1;; ++battle.stage) {
        if (options.lastStage > 0 && battle.stage > options.lastStage) return true;
        if (!MissingStage(battle).empty()) return battle.stage > 1;  // past the last stage
        bool won = false;
        for (int attempt = 1; attempt <= std::max(1, options.tries) && !won; ++attempt) {
            RunResult result;
            result.attempt = attempt;
            PlayBattle(battle, result);
            report(battle, result);
            if (result.outcome == "error") return false;
            won = result.outcome == "won";
            // The player shops after every battle, a lost one too (it pays its experience), so
            // the profile a battle leaves in the data folder is the one the next battle starts on.
            if (options.spend) SpendLikeAPlayer();
            // Each try its own battle, as a player's next try is.
            battle.seed = battle.seed * 1664525u + 1013904223u;
        }
        if (!won) return false;
    }
}

namespace {

std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '"' || c == '\\') escaped += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
    }
    return escaped;
}

std::string Hex(std::uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}
}  // namespace

std::string FormatText(const RunOptions& o, const RunResult& r) {
    std::ostringstream s;
    switch (o.mode) {
    case Mode::Campaign: s << "stage " << o.stage << " " << DifficultyName(o.difficulty); break;
    case Mode::Olympus: s << "olympus stage " << o.stage; break;
    case Mode::Hell: s << "hell"; break;
    }
    s << " seed " << o.seed << ": " << r.outcome;
    if (!r.error.empty()) return s.str() + " (" + r.error + ")";
    if (o.mode == Mode::Campaign) s << ", " << r.stars << " stars";
    if (o.mode == Mode::Olympus) s << ", " << r.coins << (r.coins == 1 ? " coin" : " coins");
    if (o.mode == Mode::Hell) s << ", " << r.nights << (r.nights == 1 ? " night" : " nights");
    if (!r.reason.empty()) s << " (" << r.reason << ")";
    if (o.player == PlayerKind::Scripted)
        s << ", food banked " << r.foodBankedMedian << " median, " << r.foodBankedWorst << " worst";
    char line[256];
    std::snprintf(line, sizeof line, ", %.1f s of battle, %lld frames, step %.3f ms mean, %.3f ms p99, hash %s",
                  r.battleSeconds, r.frames, r.meanStepMs, r.p99StepMs, Hex(r.stateHash).c_str());
    return s.str() + line;
}

std::string FormatJson(const RunOptions& o, const RunResult& r) {
    const char* mode = o.mode == Mode::Olympus ? "olympus" : o.mode == Mode::Hell ? "hell" : "campaign";
    char line[640];
    std::snprintf(line, sizeof line,
                  "{\"mode\": \"%s\", \"stage\": %d, \"difficulty\": \"%s\", \"seed\": %u, \"player\": \"%s\", "
                  "\"outcome\": \"%s\", \"stars\": %d, \"coins\": %d, \"nights\": %d, \"battleSeconds\": %.3f, "
                  "\"frames\": %lld, \"meanStepMs\": %.4f, \"p99StepMs\": %.4f, \"stateHash\": \"%s\"}",
                  mode, o.stage, DifficultyName(o.difficulty), o.seed,
                  o.player == PlayerKind::Scripted ? "scripted" : "idle", r.outcome.c_str(), r.stars, r.coins,
                  r.nights, r.battleSeconds, r.frames, r.meanStepMs, r.p99StepMs, Hex(r.stateHash).c_str());
    std::string out = line;
    out.pop_back();
    out += ", \"reason\": \"" + Escaped(r.reason) + "\", \"attempt\": " + std::to_string(r.attempt) +
           ", \"coinsPaid\": " + std::to_string(r.coinsPaid) + ", \"expPaid\": " + std::to_string(r.expPaid) +
           ", \"troopsOrdered\": {";
    const char* sides[] = {"player", "enemy"};
    for (std::size_t side = 0; side < r.ordered.size(); ++side) {
        out += std::string(side ? ", " : "") + "\"" + sides[side] + "\": {";
        bool first = true;
        for (const auto& [name, count] : r.ordered[side]) {
            out += (first ? "\"" : ", \"") + Escaped(name) + "\": " + std::to_string(count);
            first = false;
        }
        out += "}";
    }
    out += "}";
    char food[256];
    std::snprintf(food, sizeof food,
                  ", \"foodBankedMedian\": %d, \"foodBankedWorst\": %d, \"tenDearest\": %d, \"fortressLost\": %.3f, \"totalTimePlayed\": %.3f, \"unlockAll\": %s, \"talentsAtCap\": %s, "
                  "\"spends\": %s",
                  r.foodBankedMedian, r.foodBankedWorst, r.tenDearest, r.fortressLost, r.totalTimePlayed,
                  o.unlockAll ? "true" : "false", o.talentsAtCap ? "true" : "false", o.spend ? "true" : "false");
    out += food;
    if (o.inOrder) out += ", \"campaignSeed\": " + std::to_string(o.campaignSeed);
    if (!r.upgrades.empty()) out += ", \"upgrades\": " + r.upgrades;
    if (!r.error.empty()) out += ", \"error\": \"" + Escaped(r.error) + "\"";
    return out + "}";
}

}  // namespace hellas::sim
