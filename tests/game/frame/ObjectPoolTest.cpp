#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/frame/Log.h"
#include "game/frame/ObjectPool.h"
#include "harness/EngineFixture.h"

// A pooled object that writes what happens to it into a shared trace.
class PoolProbe : public engine::Component, public IPoolable {
    HELLAS_COMPONENT(PoolProbe)
public:
    static inline std::vector<std::string>* trace = nullptr;
    static inline std::function<void(PoolProbe*, float)> onStep;

    engine::GameObject* Instance() const override { return instance_.Get(); }
    void SetInstance(engine::GameObject* instance) override { instance_.Reset(instance); }
    void DoUpdate(float dt) override {
        steps.push_back(dt);
        if (trace) trace->push_back("step " + Id());
        if (onStep) onStep(this, dt);
    }

    std::string label;
    std::vector<float> steps;
    bool presented = false;

    std::string Id() const { return label.empty() ? name() : label; }

protected:
    void Awake() override {
        if (trace) trace->push_back("awake " + Id() + (presented ? " presented" : ""));
    }
    void OnEnable() override {
        if (trace) trace->push_back("enable " + Id());
    }

private:
    engine::Handle<engine::GameObject> instance_;
};
HELLAS_REGISTER_COMPONENT(PoolProbe, engine::Component)

class ProbePool : public ObjectPool<PoolProbe> {};

namespace {

using Trace = std::vector<std::string>;
const engine::Quaternion kNoTurn = engine::Quaternion::identity;

class ObjectPoolTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = true;
        PoolProbe::trace = &trace;
        PoolProbe::onStep = nullptr;
        pool = MakePool("Pool");
        trace.clear();
    }
    // A pool with the child templates "Archer" and "Deer".
    static ProbePool* MakePool(const std::string& name) {
        engine::GameObject* root = engine::GameObject::Create(name);
        root->SetActive(false);
        for (const char* templateName : {"Archer", "Deer"}) {
            engine::GameObject* child = engine::GameObject::Create(templateName, root);
            child->AddComponent<PoolProbe>();
        }
        auto* made = root->AddComponent<ProbePool>();
        root->SetActive(true);
        return made;
    }
    // A pool reading its templates from the folder "Probes" of `res`, its object still inactive
    // so a test can give it children first.
    ProbePool* MakeFolderPool(const hellas::test::TempDir& res) {
        UseResources(res.path());
        engine::GameObject* root = engine::GameObject::Create("ResPool");
        root->SetActive(false);
        auto* made = root->AddComponent<ProbePool>();
        made->resourcesPath = "Probes";
        return made;
    }
    void TearDown() override {
        PoolProbe::trace = nullptr;
        PoolProbe::onStep = nullptr;
        EngineFixture::TearDown();
    }
    PoolProbe* Take(const std::string& name, std::function<void(PoolProbe*)> present = {},
                    std::function<bool(PoolProbe*)> condition = {}) {
        return pool->Pool(name, engine::Vector3(1, 0, 2), kNoTurn, condition, present);
    }
    std::size_t Busy() const { return pool->AllActiveObjects.size(); }

    ProbePool* pool = nullptr;
    Trace trace;
};

TEST_F(ObjectPoolTest, ChildTemplatesAreDeactivatedAndCopiesCarryTheExactName) {
    ASSERT_EQ(pool->Templates().size(), 2u);
    for (const auto& t : pool->Templates()) EXPECT_FALSE(t->Instance()->activeSelf());
    PoolProbe* a = Take("Archer");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "Archer");
    EXPECT_EQ(a->Instance(), a->gameObject());
    EXPECT_EQ(a->gameObject()->parent(), pool->gameObject());
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform().position(), engine::Vector3(1, 0, 2));
    // The template itself stays asleep: it lives under the pool.
    EXPECT_FALSE(pool->Templates()[0]->Instance()->activeSelf());

    a->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Take("Archer"), a);
}

TEST_F(ObjectPoolTest, PresentRunsBeforeWakeAndEnableForNewAndReusedInstances) {
    std::vector<PoolProbe*> created;
    pool->OnCreateInstance = [&](PoolProbe* p) { trace.push_back("create " + p->Id()); };
    PoolProbe* a = Take("Archer", [&](PoolProbe* p) {
        p->label = "a";
        p->presented = true;
        trace.push_back(std::string("present a ") + (p->gameObject()->activeSelf() ? "active" : "inactive"));
    });
    EXPECT_EQ(trace, (Trace{"present a inactive", "create a", "awake a presented", "enable a"}));

    trace.clear();
    a->gameObject()->SetActive(false);
    Step();
    Take("Archer", [&](PoolProbe* p) {
        trace.push_back(std::string("present again ") + (p->gameObject()->activeSelf() ? "active" : "inactive"));
    });
    EXPECT_EQ(trace, (Trace{"present again inactive", "enable a"}));
}

TEST_F(ObjectPoolTest, UnknownNameReturnsNullAndKeepsAnEmptySet) {
    hellas::test::LogCapture log;
    EXPECT_EQ(Take("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Not found prefab name Nope"));
    EXPECT_EQ(Busy(), 0u);
    // The empty set is kept: a later step walks it without trouble.
    Step();
}

TEST_F(ObjectPoolTest, StepTakesBackDeactivatedAndStepsTheRestInTheSameFrame) {
    PoolProbe* a = Take("Archer", [](PoolProbe* p) { p->label = "A"; });
    PoolProbe* b = Take("Archer", [](PoolProbe* p) { p->label = "B"; });
    ASSERT_NE(a, b);
    trace.clear();
    std::vector<std::pair<std::string, bool>> changes;
    pool->OnPoolChanged = [&](PoolProbe* p, bool state) { changes.emplace_back(p->Id(), state); };
    a->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(trace, (Trace{"step B"}));
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"A", false}}));
    ASSERT_EQ(Busy(), 1u);
    EXPECT_EQ(pool->AllActiveObjects[0].Get(), b);
    EXPECT_FLOAT_EQ(b->steps.back(), fixedDt);
}

TEST_F(ObjectPoolTest, PauseStepsWithZeroAndStillTakesBack) {
    PoolProbe* a = Take("Archer");
    PoolProbe* b = Take("Deer");
    pool->SetIsPause(true);
    b->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(a->steps, (std::vector<float>{0.0f}));
    EXPECT_EQ(Busy(), 1u);
    pool->SetIsPause(false);
    engine::Time::SetTimeScale(0.5f);
    Step();
    EXPECT_FLOAT_EQ(a->steps.back(), fixedDt * 0.5f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ObjectPoolTest, ConditionThatNoFreeInstanceMeetsMakesANewOne) {
    PoolProbe* a = Take("Archer", [](PoolProbe* p) { p->label = "old"; });
    a->gameObject()->SetActive(false);
    Step();
    PoolProbe* fresh = Take("Archer", {}, [](PoolProbe* p) { return p->label != "old"; });
    EXPECT_NE(fresh, a);
    PoolProbe* reused = Take("Archer", {}, [](PoolProbe* p) { return p->label == "old"; });
    EXPECT_EQ(reused, a);
}

TEST_F(ObjectPoolTest, ReleaseAllHandsEverythingBackInTheNextStep) {
    Take("Archer");
    Take("Archer");
    Take("Deer");
    int released = 0;
    pool->OnPoolChanged = [&](PoolProbe*, bool state) { released += state ? 0 : 1; };
    pool->ReleaseAll();
    EXPECT_EQ(released, 0);
    EXPECT_EQ(Busy(), 3u);
    Step();
    EXPECT_EQ(released, 3);
    EXPECT_EQ(Busy(), 0u);
    // All three come back from the free lists: no new copies.
    std::size_t children = pool->gameObject()->childCount();
    Take("Archer");
    Take("Archer");
    Take("Deer");
    EXPECT_EQ(pool->gameObject()->childCount(), children);
}

TEST_F(ObjectPoolTest, InstancesTakenDuringTheStepFollowTheIndexRules) {
    // Set 0 "Archer", set 1 "Deer". Taking during the step: a new busy entry of a set not yet
    // passed is stepped this frame, one of a set already passed waits for the next.
    PoolProbe* archer = Take("Archer", [](PoolProbe* p) { p->label = "archer"; });
    PoolProbe* deer = Take("Deer", [](PoolProbe* p) { p->label = "deer"; });
    bool spawned = false;
    PoolProbe::onStep = [&](PoolProbe* p, float) {
        if (p == deer && spawned && p->steps.size() == 1) Take("Archer", [](PoolProbe* q) { q->label = "archer3"; });
        if (spawned || p != archer) return;
        spawned = true;
        Take("Archer", [](PoolProbe* q) { q->label = "archer2"; });
        Take("Deer", [](PoolProbe* q) { q->label = "deer2"; });
        Take("Wolf");  // a set made during the step is visited too (it is empty here)
    };
    trace.clear();
    Step();
    Trace steps;
    for (const auto& t : trace)
        if (t.rfind("step ", 0) == 0) steps.push_back(t);
    EXPECT_EQ(steps, (Trace{"step archer", "step archer2", "step deer", "step deer2"}));
    trace.clear();
    Step();
    steps.clear();
    for (const auto& t : trace)
        if (t.rfind("step ", 0) == 0) steps.push_back(t);
    EXPECT_EQ(steps, (Trace{"step archer", "step archer2", "step archer3", "step deer", "step deer2"}));
}

// Who steps first in a frame follows the template names, not the order in which sets were first
// asked for: a set warmed at the start and one first asked for during the step run the same.
TEST_F(ObjectPoolTest, StepOrderFollowsTemplateNamesWhateverSetWasAskedForFirst) {
    for (bool warmed : {false, true}) {
        SCOPED_TRACE(warmed ? "archers warmed ahead" : "archers first asked for mid-step");
        ProbePool* p = MakePool(warmed ? "Warmed" : "Cold");
        if (warmed) p->Warm("Archer", 1);
        PoolProbe* deer = p->Pool("Deer", engine::Vector3::zero, kNoTurn, {}, [](PoolProbe* q) { q->label = "deer"; });
        PoolProbe::onStep = [&](PoolProbe* q, float) {
            if (q == deer && q->steps.size() == 1)
                p->Pool("Archer", engine::Vector3::zero, kNoTurn, {}, [](PoolProbe* a) { a->label = "archer"; });
        };
        Trace steps;
        for (int frame = 0; frame < 2; ++frame) {
            trace.clear();
            p->StepInstances();
            for (const auto& t : trace)
                if (t.rfind("step ", 0) == 0) steps.push_back(t);
        }
        // The archer taken in the deer's step waits a frame, then steps ahead of the deer.
        EXPECT_EQ(steps, (Trace{"step deer", "step archer", "step deer"}));
        PoolProbe::onStep = nullptr;
    }
}

// A present callback that takes from the same set (a unit that brings an escort of its own kind)
// gets another instance, both for a new copy and for a reused one.
TEST_F(ObjectPoolTest, ACallbackTakingFromTheSameSetGetsAnotherInstance) {
    for (bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "reused" : "new");
        if (reuse) {
            pool->ReleaseAll();
            Step();
            ASSERT_EQ(Busy(), 0u);
        }
        const std::size_t children = pool->gameObject()->childCount();
        PoolProbe* inner = nullptr;
        PoolProbe* outer = Take("Archer", [&](PoolProbe*) { inner = Take("Archer"); });
        ASSERT_NE(outer, nullptr);
        ASSERT_NE(inner, nullptr);
        EXPECT_NE(inner, outer);
        EXPECT_TRUE(outer->gameObject()->activeSelf());
        EXPECT_TRUE(inner->gameObject()->activeSelf());
        EXPECT_EQ(Busy(), 2u);
        if (reuse) {
            EXPECT_EQ(pool->gameObject()->childCount(), children) << "both came from the free list";
        }
        outer->steps.clear();
        inner->steps.clear();
        Step();
        EXPECT_EQ(outer->steps.size(), 1u);
        EXPECT_EQ(inner->steps.size(), 1u);
    }
    // Each goes back to the free list once: two releases give two distinct instances again.
    pool->ReleaseAll();
    Step();
    PoolProbe* first = Take("Archer");
    PoolProbe* second = Take("Archer");
    PoolProbe* third = Take("Archer");
    EXPECT_NE(first, second);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
}

TEST_F(ObjectPoolTest, ACallbackThatThrowsLeavesTheInstanceFree) {
    EXPECT_THROW(Take("Archer", [](PoolProbe*) { throw std::runtime_error("bad set-up"); }), std::runtime_error);
    EXPECT_EQ(Busy(), 0u);
    const std::size_t children = pool->gameObject()->childCount();
    PoolProbe* again = Take("Archer");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pool->gameObject()->childCount(), children) << "the copy made for the failed take is reused";
}

TEST_F(ObjectPoolTest, ForEachAllActiveSkipsInactiveEntries) {
    PoolProbe* a = Take("Archer", [](PoolProbe* p) { p->label = "a"; });
    Take("Archer", [](PoolProbe* p) { p->label = "b"; });
    a->gameObject()->SetActive(false);
    Trace seen;
    pool->ForEachAllActive([&](PoolProbe* p) { seen.push_back(p->Id()); });
    EXPECT_EQ(seen, (Trace{"b"}));
}

TEST_F(ObjectPoolTest, EachTakeBumpsTheSpawnGeneration) {
    PoolProbe* a = Take("Archer");
    std::uint32_t first = a->gameObject()->spawnGeneration;
    a->gameObject()->SetActive(false);
    Step();
    ASSERT_EQ(Take("Archer"), a);
    EXPECT_EQ(a->gameObject()->spawnGeneration, first + 1);
}

TEST_F(ObjectPoolTest, InstanceDestroyedBehindThePoolsBackIsForgotten) {
    PoolProbe* a = Take("Archer");
    PoolProbe* b = Take("Archer");
    engine::GameObject::Destroy(a->gameObject());
    Step();
    Step();
    ASSERT_EQ(Busy(), 1u);
    EXPECT_EQ(pool->AllActiveObjects[0].Get(), b);
}

// In a large set, instances destroyed or put away just ahead of the step are dropped without a
// step, and every other one still steps once.
TEST_F(ObjectPoolTest, ALargeSetStepsEachLiveInstanceOnce) {
    PoolProbe::trace = nullptr;
    constexpr int kCount = 260;
    std::vector<PoolProbe*> all;
    for (int i = 0; i < kCount; ++i) all.push_back(Take("Archer"));
    Step();
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(all[i]->steps.size(), 1u) << i;

    std::vector<engine::GameObject*> gone;
    for (int k = 101; k <= 103; ++k) gone.push_back(all[k]->gameObject());
    PoolProbe* putAway = all[104];
    PoolProbe::onStep = [&](PoolProbe* p, float) {
        if (p != all[100]) return;
        for (engine::GameObject* g : gone) engine::GameObject::DestroyImmediate(g);
        putAway->gameObject()->SetActive(false);
    };
    Step();
    for (int i = 0; i < kCount; ++i) {
        if (i >= 101 && i <= 104) continue;
        EXPECT_EQ(all[i]->steps.size(), 2u) << i;
    }
    EXPECT_EQ(putAway->steps.size(), 1u);
    EXPECT_EQ(Busy(), static_cast<std::size_t>(kCount - 4));
}

TEST_F(ObjectPoolTest, ResourceTemplatesKeepTheirActiveState) {
    hellas::test::TempDir res;
    res.Write("Probes/Hunter.prefab", R"({"name": "Hunter", "components": [{"$type": "PoolProbe"}]})");
    auto* resPool = MakeFolderPool(res);
    resPool->gameObject()->SetActive(true);
    ASSERT_EQ(resPool->Templates().size(), 1u);
    engine::GameObject* tmpl = resPool->Templates()[0]->Instance();
    EXPECT_TRUE(tmpl->activeSelf());
    PoolProbe* h = resPool->Pool("Hunter", engine::Vector3(), kNoTurn);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->gameObject()->activeInHierarchy());
    EXPECT_TRUE(tmpl->activeSelf());
}

// The folder's templates are read when first asked for, but a take finds what it would have
// found with all of them read at the start: the folder's template before a child of the same
// name, and one whose object is named otherwise than its file.
TEST_F(ObjectPoolTest, FolderTemplatesReadOnDemandAreFoundAsIfReadAtTheStart) {
    hellas::test::TempDir res;
    res.Write("Probes/Archer.prefab", R"({"name": "Archer", "components": [{"$type": "PoolProbe"}]})");
    res.Write("Probes/Hunter.prefab", R"({"name": "Hunter", "components": [{"$type": "PoolProbe"}]})");
    res.Write("Probes/Renamed.prefab", R"({"name": "Scout", "components": [{"$type": "PoolProbe"}]})");
    res.Write("Probes/Zealot.prefab", R"({"name": "Zealot", "components": [{"$type": "PoolProbe"}]})");
    auto* resPool = MakeFolderPool(res);
    engine::GameObject* root = resPool->gameObject();
    engine::GameObject* child = engine::GameObject::Create("Hunter", root);
    child->AddComponent<PoolProbe>();
    engine::GameObject::Create("Mark", child);  // tells a copy of the child from one of the file
    root->SetActive(true);

    PoolProbe* hunter = resPool->Pool("Hunter", engine::Vector3(), kNoTurn);
    ASSERT_NE(hunter, nullptr);
    EXPECT_EQ(hunter->gameObject()->childCount(), 0u);
    EXPECT_NE(resPool->Pool("Scout", engine::Vector3(), kNoTurn), nullptr);
    EXPECT_NE(resPool->Pool("Zealot", engine::Vector3(), kNoTurn), nullptr);

    std::vector<std::string> names;
    for (const auto& t : resPool->Templates()) names.push_back(t->Instance()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Archer", "Hunter", "Scout", "Zealot", "Hunter"}));
    EXPECT_EQ(resPool->Templates().back()->Instance(), child);
}

}  // namespace
