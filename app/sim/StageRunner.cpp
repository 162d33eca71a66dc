#include "app/sim/StageRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRenderPass.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/PopupStageIntro.h"
#include "game/battle/SlingCamera.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/data/UnitRoammingData.h"
#include "game/frame/EventConnection.h"
#include "game/frame/EventDispatcher.h"
#include "game/ui/PanelController.h"
#include "game/ui/PopupMessage.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/UnitManager.h"

namespace hellas::sim {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kShotWidth = 1280, kShotHeight = 720;
// How often the scripted player looks at the battle, in seconds of game time.
constexpr float kThinkEvery = 0.5f;
// Hunters first: food pays for everything else.
constexpr int kHunters = 4;
// Own strength over the enemy's at which the scripted player attacks, and below which it falls back.
constexpr float kAttackRatio = 1.4f;
constexpr float kDefendRatio = 0.9f;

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

// A folder of its own for the run's saved record, so no run ever touches the player's save.
std::filesystem::path MakeDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hellas-sim-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    return std::filesystem::path(buffer.data());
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
        if (castle.QueuedOrders() >= 2) return;
        auto place = [&](const Kind& k) {
            return castle.OrderSpawn(k.name, k.config.hudStats.preparingDuration, k.config.hudStats.foodCost,
                                     k.config.hudStats.populationSlots);
        };
        for (const Kind& k : kinds_)
            if (k.name == AllTroopName::Hunter && castle.CountTroopsByName(AllTroopName::Hunter, true) < kHunters) {
                place(k);
                return;
            }
        for (const Kind& k : kinds_)
            if (k.name != AllTroopName::Hunter && place(k)) return;
    }

    bool acts_;
    std::vector<Kind> kinds_;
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

}  // namespace

RunResult RunStage(const RunOptions& options) {
    RunResult result;
    const std::filesystem::path data = MakeDataFolder();
    if (data.empty()) {
        result.outcome = "error";
        result.error = "no temporary folder for the run's saved record";
        return result;
    }
    engine::AppOptions app;
    app.headless = true;
    app.seed = options.seed;
    app.seedGiven = true;
    app.dataDir = data.string();
    app.resources = options.resources;
    app.executable = options.executable;
    app.log = options.log;
    std::string problem;
    if (!engine::Application::Configure(app, &problem)) {
        result.outcome = "error";
        result.error = problem;
        std::filesystem::remove_all(data);
        return result;
    }
    // A run's own warnings (troops without a chest point, posts nobody listens to) would bury the
    // result line; errors still show.
    if (!options.log) engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    {
        PlayerRoammingData& record = DataUtility::RoammingData();
        if (options.unlockAll && record.units)
            for (const auto& unit : *record.units)
                if (unit) unit->isUnlocked = true;
        const int starsBefore = record.TreasureChestStarPoint();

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
            ScriptedPlayer player(options.player == PlayerKind::Scripted);
            std::vector<double> steps;
            std::vector<Unit*> units;
            std::uint64_t hash = 1469598103934665603ull;
            double gameTime = 0.0, nextThink = 0.0;
            using Clock = std::chrono::steady_clock;
            while (!g_end.ended && !world.QuitRequested() && gameTime < options.maxSeconds) {
                if (engine::Time::timeScale() > 0.0f && engine::Time::timeScale() != options.speed)
                    engine::Time::SetTimeScale(options.speed);
                if (gameTime >= nextThink) {
                    player.Think();
                    nextThink = gameTime + kThinkEvery;
                }
                const auto t0 = Clock::now();
                world.Step(kStep);
                if (device && options.drawAll) device->Present();
                steps.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                gameTime += static_cast<double>(kStep) * engine::Time::timeScale();
                FoldFrame(hash, units);
                ++result.frames;
                if (device) LookAtTheFront(units);
                if (gameTime >= options.screenshotAt) shoot();
            }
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
            double sum = 0.0;
            for (double s : steps) sum += s;
            result.meanStepMs = steps.empty() ? 0.0 : sum / static_cast<double>(steps.size());
            result.p99StepMs = Percentile(steps, 0.99);
            result.stateHash = hash;
            result.stars = DataUtility::RoammingData().TreasureChestStarPoint() - starsBefore;
        }
        world.Shutdown();
        if (device) engine::RenderDevice::SetCurrent(nullptr);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return result;
}

namespace {
const char* DifficultyName(int d) { return d == 0 ? "easy" : d == 2 ? "hard" : "normal"; }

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
    if (!r.error.empty()) {
        std::string escaped;
        for (char c : r.error) {
            if (c == '"' || c == '\\') escaped += '\\';
            if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
        }
        out.insert(out.size() - 1, ", \"error\": \"" + escaped + "\"");
    }
    return out;
}

}  // namespace hellas::sim
