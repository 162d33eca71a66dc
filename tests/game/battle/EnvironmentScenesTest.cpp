#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ModelRenderer.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"
#include "harness/EngineFixture.h"

namespace {

constexpr const char* kGroundPath = "Battlefield_New/Environment/Ground";

// The campaign's four levels and the Olympus and Hell battles' scenes.
const std::array<std::string, 6> kEnvironments{"Level_00", "Level_01",   "Level_02",
                                               "Level_03", "Olympus_00", "Hell_01"};

// Points spread over the troops' strip and just beyond it: which of them are walkable describes
// the battle's mesh well enough to see it change.
std::vector<engine::Vector3> Probes() {
    std::vector<engine::Vector3> out;
    for (float x = -54; x <= 54; x += 6)
        for (float z = -12; z <= 12; z += 3) out.push_back({x, 0, z});
    return out;
}

std::vector<bool> Walkable() {
    std::vector<bool> out;
    for (const engine::Vector3& p : Probes()) {
        engine::NavMeshHit hit;
        out.push_back(engine::NavMesh::SamplePosition(p, hit, 0.3f) && hit.hit);
    }
    return out;
}

void Collect(engine::GameObject* g, std::vector<engine::GameObject*>& out) {
    out.push_back(g);
    for (const auto& c : g->children()) Collect(c.get(), out);
}

std::vector<engine::GameObject*> ObjectsOf(const engine::Scene& scene) {
    std::vector<engine::GameObject*> out;
    for (const auto& r : scene.roots()) Collect(r.get(), out);
    return out;
}

class EnvironmentScenesTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = false;
        // No battle is chosen, so the battle scene opens on its own ground alone.
        BattlefieldController::ModeIndex = -1;
        BattlefieldController::StageIndex = -1;
        BattlefieldController::DifficultyIndex = -1;
    }
    void TearDown() override {
        DataUtility::Unload();
        Log::isShowLog = true;
        EngineFixture::TearDown();
    }
    engine::MeshPart* GroundRenderer() const {
        engine::GameObject* g = Find(kGroundPath);
        return g ? g->GetComponent<engine::MeshPart>() : nullptr;
    }
};

TEST_F(EnvironmentScenesTest, BattleGroundIsSolidAndWalkableFromTheFirstFrame) {
    ASSERT_TRUE(LoadScene("Battle")) << engine::SceneManager::LastError();
    engine::GameObject* ground = Find(kGroundPath);
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->isStatic);
    auto* collider = ground->GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    const engine::Bounds b = collider->bounds();
    EXPECT_NEAR(b.min.x, -50, 1e-3);
    EXPECT_NEAR(b.max.x, 50, 1e-3);
    EXPECT_NEAR(b.min.z, -10, 1e-3);
    EXPECT_NEAR(b.max.z, 10, 1e-3);
    EXPECT_NEAR(b.max.y, 0, 1e-3) << "troops stand at height 0";
    ASSERT_NE(ground->GetComponent<engine::NavMeshSurface>(), nullptr);
    ASSERT_NE(GroundRenderer(), nullptr);
    EXPECT_TRUE(GroundRenderer()->isActiveAndEnabled());
    ASSERT_NE(GroundRenderer()->sharedMaterial(), nullptr);
    EXPECT_NE(GroundRenderer()->sharedMaterial()->mainTexture, nullptr);

    // No frame has run yet: the mesh is there when the first troop asks for it.
    ASSERT_TRUE(world().Module<engine::NavMeshWorld>().hasMesh());
    struct Case {
        engine::Vector3 point;
        bool walkable;
    };
    for (const Case& c : {Case{{0, 0, 0}, true}, Case{{-30, 0, 0}, true}, Case{{30, 0, 0}, true},
                          Case{{-48, 0, 8}, true}, Case{{48, 0, -8}, true}, Case{{0, 0, 14}, false},
                          Case{{0, 0, -14}, false}, Case{{56, 0, 0}, false}, Case{{-56, 0, 0}, false}}) {
        engine::NavMeshHit hit;
        bool found = engine::NavMesh::SamplePosition(c.point, hit, 0.5f) && hit.hit;
        EXPECT_EQ(found, c.walkable) << "at x " << c.point.x << ", z " << c.point.z;
        if (found) {
            EXPECT_NEAR(hit.position.y, 0, 0.3);
        }
    }
}

TEST_F(EnvironmentScenesTest, LevelsAreListedAfterTheMenuAndTheBattle) {
    const auto& list = engine::SceneManager::BuildList();
    ASSERT_GE(list.size(), 2 + kEnvironments.size());
    EXPECT_EQ(list[0], "Menu");
    EXPECT_EQ(list[1], "Battle");
    for (std::size_t i = 0; i < kEnvironments.size(); ++i) EXPECT_EQ(list[2 + i], kEnvironments[i]);
}

class EnvironmentSceneTest : public EnvironmentScenesTest, public ::testing::WithParamInterface<std::string> {
protected:
    std::string Name() const { return GetParam(); }
};

TEST_P(EnvironmentSceneTest, LoadsBesideTheBattleAsDecorationOnly) {
    ASSERT_TRUE(LoadScene("Battle")) << engine::SceneManager::LastError();
    // The battle's start-up object asks the game server for its time in its first frames; no
    // server answers here, and that error is not the environment scene's.
    Step(5);
    const std::vector<bool> before = Walkable();

    hellas::test::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(Name(), engine::LoadSceneMode::Additive))
        << engine::SceneManager::LastError();
    Step(2);
    for (const auto& [level, line] : log.lines())
        EXPECT_LT(level, engine::LogLevel::Warning) << "loading " << Name() << ": " << line;

    engine::Scene* scene = engine::SceneManager::GetSceneByName(Name());
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->roots().size(), 0u);
    const std::string root = scene->roots()[0]->name();
    EXPECT_EQ(root, Name());

    // What the battle does with the scene: a camera only on a root (dropped on load), no collider
    // on a root (taken off on load), nothing that shapes the troops' walkable mesh.
    for (const auto& r : scene->roots())
        EXPECT_EQ(r->GetComponent<engine::Collider>(), nullptr) << r->name();
    int lights = 0;
    for (engine::GameObject* g : ObjectsOf(*scene)) {
        if (g->GetComponent<engine::Camera>()) {
            EXPECT_EQ(g->parent(), nullptr) << g->name() << " holds a camera";
        }
        EXPECT_EQ(g->GetComponent<engine::NavMeshSurface>(), nullptr) << g->name();
        for (engine::Collider* c : g->GetComponents<engine::Collider>())
            EXPECT_FALSE(g->isStatic && !c->isTrigger) << g->name() << " would cut the troops' mesh";
        if (auto* l = g->GetComponent<engine::Light>(); l && l->isActiveAndEnabled()) ++lights;
        // Every leaf has a look of its own.
        if (g->children().empty() && !g->GetComponent<engine::Light>() && !g->GetComponent<engine::Camera>()) {
            auto* part = g->GetComponent<engine::MeshPart>();
            ASSERT_NE(part, nullptr) << g->name() << " shows nothing";
            ASSERT_NE(part->sharedMaterial(), nullptr) << g->name();
            EXPECT_GT(part->sharedMaterial()->color.a, 0.0f) << g->name();
        }
    }
    EXPECT_EQ(lights, 1);
    for (const char* piece : {"Sky", "Backdrop", "Ground", "Props"}) {
        engine::GameObject* g = Find(root + "/" + piece);
        ASSERT_NE(g, nullptr) << piece;
        EXPECT_FALSE(g->GetComponentsInChildren<engine::MeshPart>().empty()) << piece;
    }
    EXPECT_GE(Find(root + "/Props")->children().size(), 20u);
    // Props stand behind or before the troops' strip, never on it.
    for (const auto& prop : Find(root + "/Props")->children())
        EXPECT_GT(std::abs(prop->transform().position().z), 10.0f) << prop->name();

    EXPECT_EQ(Walkable(), before) << Name() << " changed where the troops can walk";
}

INSTANTIATE_TEST_SUITE_P(Levels, EnvironmentSceneTest, ::testing::ValuesIn(kEnvironments),
                         [](const auto& info) { return info.param; });

TEST_F(EnvironmentScenesTest, EachLevelLooksDifferent) {
    std::set<std::string> grounds, skies;
    for (const std::string& name : kEnvironments) {
        ASSERT_TRUE(LoadScene(name)) << engine::SceneManager::LastError();
        auto colour = [&](const std::string& path) {
            engine::GameObject* g = Find(path);
            EXPECT_NE(g, nullptr) << path;
            auto parts = g ? g->GetComponentsInChildren<engine::MeshPart>() : std::vector<engine::MeshPart*>{};
            if (parts.empty() || !parts[0]->sharedMaterial()) return std::string("none");
            const engine::Color c = parts[0]->sharedMaterial()->color;
            return std::to_string(int(c.r * 20)) + "," + std::to_string(int(c.g * 20)) + "," +
                   std::to_string(int(c.b * 20));
        };
        grounds.insert(colour(name + "/Ground"));
        skies.insert(colour(name + "/Sky"));
    }
    EXPECT_EQ(grounds.size(), kEnvironments.size());
    EXPECT_EQ(skies.size(), kEnvironments.size());
}

// The battle's own load of an environment scene: its camera and root colliders go, the battle
// ground stops being drawn, the walkable mesh stays the battle's.
TEST_P(EnvironmentSceneTest, BattleCleanUpLeavesNoCameraOfTheLevel) {
    ASSERT_TRUE(LoadScene("Battle")) << engine::SceneManager::LastError();
    // The battle's start-up object asks the game server for its time in its first frames; no
    // server answers here, and that error is not the environment scene's.
    Step(5);
    const std::vector<bool> before = Walkable();
    auto* controller = BattlefieldController::Instance();
    ASSERT_NE(controller, nullptr);
    controller->StartCoroutine(controller->LoadStageScene(Name()));
    StepSeconds(3);
    engine::Scene* scene = engine::SceneManager::GetSceneByName(Name());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), scene);
    for (engine::GameObject* g : ObjectsOf(*scene)) {
        EXPECT_EQ(g->GetComponent<engine::Camera>(), nullptr) << g->name();
        if (!g->parent()) {
            EXPECT_EQ(g->GetComponent<engine::Collider>(), nullptr) << g->name();
        }
    }
    ASSERT_NE(GroundRenderer(), nullptr);
    EXPECT_FALSE(GroundRenderer()->enabled());
    EXPECT_NE(Find(kGroundPath)->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(Walkable(), before);
}

}  // namespace
