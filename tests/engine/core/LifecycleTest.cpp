/*
 * Checks when components wake, start, update and end, mostly by comparing a log of steps with an
 * exact list. Test components append "<object>.<step>" to the vector behind g_log, which the
 * fixture points at its own log for the length of a test. A test acts on objects, runs frames with
 * Step and reads the log with Take, which also empties it. The later tests cover lookup by type,
 * pooled handles and components that override only some of the per-frame steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {
// Points at the running test's log between the fixture's SetUp and TearDown and is null otherwise.
std::vector<std::string>* g_log = nullptr;

// Records every lifecycle step as "<object>.<step>".
class Recorder : public Component {
    HELLAS_COMPONENT(Recorder)
public:
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* step) {
        // The check matters at teardown: components can still get their last steps after the
        // fixture has cleared the pointer. The name is read at the time of the step, so a renamed
        // object logs under its new name.
        if (g_log) g_log->push_back(gameObject()->name() + "." + step);
    }
};
HELLAS_REGISTER_COMPONENT(Recorder, Component)

// A final type with its own registration is found by its type record, not by a cast.
class FinalProbe final : public Component {
    HELLAS_COMPONENT(FinalProbe)
};
HELLAS_REGISTER_COMPONENT(FinalProbe, Component)
// Final but registered only through its base: it shares the base's record, so only a cast tells.
class UnregisteredRecorder final : public Recorder {};

class LifecycleTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // Cleared before the base tears the engine down, so steps caused by that are not written
        // to the log.
        g_log = nullptr;
        EngineFixture::TearDown();
    }
    // Hands out the steps since the last call and empties the log, so each comparison covers just
    // what happened in between. A bare call throws away the steps of the setup.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    std::vector<std::string> log;
};

using Steps = std::vector<std::string>;

TEST_F(LifecycleTest, OrderOfStepsThroughALife) {
    // Each row: an action, then exactly the steps it must cause.
    GameObject* a = nullptr;
    // The rows capture both pointers by reference, since the objects do not exist yet when the
    // table is built. The first row fills them in.
    Recorder* r = nullptr;
    struct Row {
        const char* what;
        std::function<void()> act;
        Steps expected;
    };
    // The rows form one life and depend on each other, so they cannot be reordered or run alone. A
    // destroyed object still gets the update of its last frame, before it is disabled and
    // destroyed.
    std::vector<Row> rows = {
        {"add to an active object wakes and enables at once",
         [&] {
             a = GameObject::Create("A");
             r = a->AddComponent<Recorder>();
         },
         {"A.Awake", "A.OnEnable"}},
        {"start runs before the first update, in the next frame", [&] { Step(); }, {"A.Start", "A.Update"}},
        {"later frames only update", [&] { Step(); }, {"A.Update"}},
        {"deactivation disables synchronously", [&] { a->SetActive(false); }, {"A.OnDisable"}},
        {"inactive objects do not update", [&] { Step(); }, {}},
        {"reactivation enables without a second wake or start", [&] { a->SetActive(true); }, {"A.OnEnable"}},
        {"then it updates again", [&] { Step(); }, {"A.Update"}},
        {"disabling the component alone", [&] { r->SetEnabled(false); }, {"A.OnDisable"}},
        {"enabling it again", [&] { r->SetEnabled(true); }, {"A.OnEnable"}},
        {"destroy is deferred", [&] { GameObject::Destroy(a); }, {}},
        {"the end of the frame disables then destroys", [&] { Step(); }, {"A.Update", "A.OnDisable", "A.OnDestroy"}},
        {"nothing after destruction", [&] { Step(); }, {}},
    };
    for (auto& row : rows) {
        row.act();
        EXPECT_EQ(Take(), row.expected) << row.what;
    }
}

TEST_F(LifecycleTest, DestroyedHandlesReadNull) {
    GameObject* a = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", a);
    Handle<GameObject> ha(a), hc(child);
    Handle<Recorder> hr(child->AddComponent<Recorder>());
    // Destroying the parent takes the child and its component along, so all three handles must
    // turn null together.
    GameObject::Destroy(a);
    EXPECT_TRUE(ha && hc && hr) << "still alive until the end of the frame";
    Step();
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.Get(), nullptr);
}

TEST_F(LifecycleTest, CopyOfInactiveTemplateStaysAsleepUntilActivated) {
    GameObject* tmpl = GameObject::Create("T");
    tmpl->AddComponent<Recorder>();
    tmpl->SetActive(false);
    // Drops the template's own steps: it was active when the component was added, so it woke and
    // was disabled again.
    Take();
    GameObject* copy = GameObject::Instantiate(tmpl);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->name(), "T(Clone)");
    Step(3);
    EXPECT_EQ(Take(), Steps{}) << "an inactive copy neither wakes nor updates";
    // Renamed while still asleep, so that the steps below are logged as "C" and not as "T(Clone)".
    copy->SetName("C");
    copy->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"C.Awake", "C.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Steps{"C.Start", "C.Update"}));
}

TEST_F(LifecycleTest, ActivatingAParentWakesChildrenInTreeOrderAndSkipsInactiveOnes) {
    GameObject* p = GameObject::Create("P");
    p->SetActive(false);
    GameObject* c1 = GameObject::Create("C1", p);
    GameObject* c2 = GameObject::Create("C2", p);
    // The components are added from the deepest object upwards, the reverse of the order expected
    // below. Only an order taken from the tree itself can pass.
    GameObject::Create("G", c1)->AddComponent<Recorder>();
    c1->AddComponent<Recorder>();
    c2->AddComponent<Recorder>();
    p->AddComponent<Recorder>();
    // C2 is switched off by itself, so activating P must leave it asleep although its parent is
    // active.
    c2->SetActive(false);
    EXPECT_EQ(Take(), Steps{});
    p->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"P.Awake", "P.OnEnable", "C1.Awake", "C1.OnEnable", "G.Awake", "G.OnEnable"}));
    EXPECT_TRUE(c1->activeInHierarchy());
    EXPECT_FALSE(c2->activeInHierarchy());
    p->SetActive(false);
    EXPECT_EQ(Take(), (Steps{"P.OnDisable", "C1.OnDisable", "G.OnDisable"}));
}

TEST_F(LifecycleTest, SceneUnloadDisablesThenDestroys) {
    hellas::test::TempDir res;
    res.Write("BuildSettings.json", R"({"scenes": ["One", "Two"]})");
    res.Write("Scenes/One.scene", R"({"objects": [{"name": "X", "components": [{"$type": "Recorder"}]}]})");
    res.Write("Scenes/Two.scene", R"({"objects": []})");
    UseResources(res.path());
    // The fixture's LoadScene has the scene running at once, while SceneManager::LoadScene below
    // only asks for a load. X therefore lives through one whole frame, with its start and update,
    // before it is unloaded.
    ASSERT_TRUE(LoadScene("One"));
    EXPECT_EQ(Take(), (Steps{"X.Awake", "X.OnEnable"}));
    SceneManager::LoadScene("Two");
    EXPECT_EQ(Take(), Steps{}) << "loads wait for the end of the frame";
    Step();
    EXPECT_EQ(Take(), (Steps{"X.Start", "X.Update", "X.OnDisable", "X.OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Two");
}

TEST_F(LifecycleTest, KeptAcrossLoadsSurvivesASingleLoad) {
    hellas::test::TempDir res;
    res.Write("BuildSettings.json", R"({"scenes": ["One"]})");
    res.Write("Scenes/One.scene", R"({"objects": []})");
    UseResources(res.path());
    ASSERT_TRUE(LoadScene("One"));
    GameObject* keep = GameObject::Create("Keep");
    keep->AddComponent<Recorder>();
    GameObject::DontDestroyOnLoad(keep);
    Handle<GameObject> h(keep);
    // Uses up the first frame, so that the start is out of the way and the frame with the load
    // shows only an update.
    Step();
    Take();
    // Loads by position in the scene list of BuildSettings.json, where 0 is "One", the scene
    // already open.
    SceneManager::LoadScene(0);
    Step();
    EXPECT_TRUE(h);
    EXPECT_EQ(Take(), Steps{"Keep.Update"});
    // The search over the world must still find an object that no longer belongs to the loaded
    // scene.
    EXPECT_EQ(world().FindObjectOfType<Recorder>(), keep->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, ExceptionInAStepIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    hellas::test::LogCapture logs;
    // The thrower is created before the recorder, so its update comes first. The good steps in the
    // log then prove that the frame went on after the exception.
    GameObject::Create("Bad")->AddComponent<Thrower>();
    GameObject::Create("Good")->AddComponent<Recorder>();
    Take();
    Step();
    EXPECT_EQ(Take(), (Steps{"Good.Start", "Good.Update"}));
    EXPECT_TRUE(logs.Contains("Update of Bad failed"));
    EXPECT_TRUE(logs.Contains("boom"));
}

TEST_F(LifecycleTest, ComponentsFoundByBaseAndInterfaceInOrder) {
    // Not a component itself, so finding it takes a cast across to a second base class.
    struct Iface {
        virtual ~Iface() = default;
    };
    struct A : Component, Iface {};
    struct B : A {};
    GameObject* g = GameObject::Create("G");
    auto* a = g->AddComponent<A>();
    auto* b = g->AddComponent<B>();
    // A B is an A as well, so this lookup has two matches and must give the one added first.
    EXPECT_EQ(g->GetComponent<A>(), a);
    EXPECT_EQ(g->GetComponent<B>(), b);
    auto all = g->GetComponents<Iface>();
    ASSERT_EQ(all.size(), 2u);
    // The cast shifts the pointer to the Iface part of the object, which lies at another address
    // than its Component part.
    EXPECT_EQ(all[0], static_cast<Iface*>(a));
    EXPECT_EQ(all[1], static_cast<Iface*>(b));
    GameObject* child = GameObject::Create("Quantity", g);
    GameObject* text = GameObject::Create("Text - Quantity", child);
    // Find walks down the children one name at a time, split at the slash; the spaces and the dash
    // are part of the name.
    EXPECT_EQ(g->Find("Quantity/Text - Quantity"), text);
    EXPECT_EQ(g->Find("Quantity/None"), nullptr);
    EXPECT_TRUE(text->IsChildOf(g));

    GameObject* h = GameObject::Create("H");
    h->AddComponent<Recorder>();
    auto* gone = h->AddComponent<FinalProbe>();
    // Removed at once, so the lookup after it must give the new probe and not the dead one.
    GameObject::DestroyImmediate(gone);
    auto* probe = h->AddComponent<FinalProbe>();
    EXPECT_EQ(h->GetComponent<FinalProbe>(), probe);
    EXPECT_EQ(h->GetComponents<FinalProbe>(), std::vector<FinalProbe*>{probe});
    EXPECT_EQ(g->GetComponent<FinalProbe>(), nullptr);
    // H does hold a plain Recorder. Matching by the shared type record would wrongly hand it out
    // as the derived type, so the answer must be null until a real one is added.
    EXPECT_EQ(h->GetComponent<UnregisteredRecorder>(), nullptr);
    auto* sub = h->AddComponent<UnregisteredRecorder>();
    EXPECT_EQ(h->GetComponent<UnregisteredRecorder>(), sub);
}

}  // namespace

#include "engine/core/PooledHandle.h"

namespace {
// A pooled handle remembers the object's spawnGeneration from when it was set and reads null once
// the number has changed, even though the object is still alive. Reset takes up the present
// number. Real destruction empties the handle as well, with no change of the number.
TEST_F(LifecycleTest, PooledReferencesForgetAReusedInstance) {
    GameObject* g = GameObject::Create("Troop");
    auto* r = g->AddComponent<Recorder>();
    PooledHandle<Recorder> target(r);
    PooledHandle<GameObject> victim(g);
    EXPECT_EQ(target.Get(), r);
    ++g->spawnGeneration;  // back to the pool and taken again
    EXPECT_FALSE(target);
    EXPECT_FALSE(victim);
    target.Reset(r);
    EXPECT_EQ(target.Get(), r);
    GameObject::DestroyImmediate(g);
    EXPECT_FALSE(target);
}
// Components that override only some of the per-frame steps, in every combination.
class UpdateOnly : public Component {
    HELLAS_COMPONENT(UpdateOnly)
protected:
    void Update() override { g_log->push_back(name() + ".Update"); }
};
HELLAS_REGISTER_COMPONENT(UpdateOnly, Component)

class LateOnly : public Component {
    HELLAS_COMPONENT(LateOnly)
protected:
    void LateUpdate() override { g_log->push_back(name() + ".LateUpdate"); }
};
HELLAS_REGISTER_COMPONENT(LateOnly, Component)

class BothSteps : public UpdateOnly {
    // Overrides only LateUpdate itself and takes Update from its base, so it must be found in both
    // lists.
    HELLAS_COMPONENT(BothSteps)
protected:
    void LateUpdate() override { g_log->push_back(name() + ".LateUpdate"); }
};
HELLAS_REGISTER_COMPONENT(BothSteps, UpdateOnly)

class NoSteps : public Component {
    HELLAS_COMPONENT(NoSteps)
};
HELLAS_REGISTER_COMPONENT(NoSteps, Component)

// Declared without the macro: it inherits a type that overrides nothing and must still be stepped.
class Undeclared : public NoSteps {
protected:
    void Update() override { g_log->push_back(name() + ".Update"); }
};

// All updates of a frame come before the first late update, and each list keeps its own order of
// joining. B overrides nothing and so never shows up.
TEST_F(LifecycleTest, EachStepCallsOnlyItsOverridersInTheOrderTheyJoined) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<LateOnly>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<NoSteps>();
    GameObject* c = GameObject::Create("C");
    c->AddComponent<BothSteps>();
    GameObject* d = GameObject::Create("D");
    d->AddComponent<UpdateOnly>();
    GameObject* e = GameObject::Create("E");
    e->AddComponent<Undeclared>();
    Step();
    EXPECT_EQ(Take(), (Steps{"C.Update", "D.Update", "E.Update", "A.LateUpdate", "C.LateUpdate"}));

    // Leaving and coming back puts a component at the end of every list it belongs to.
    c->SetActive(false);
    c->SetActive(true);
    b->SetActive(false);
    Step();
    // C moved behind D and E in the update list. In the late list it was last already, so nothing
    // changes there.
    EXPECT_EQ(Take(), (Steps{"D.Update", "E.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}));

    GameObject::Destroy(d);
    // Disabling works at once and removes A from this very frame, while D, destroyed just before,
    // still gets its update.
    a->GetComponent<LateOnly>()->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), (Steps{"D.Update", "E.Update", "C.Update", "C.LateUpdate"})) << "destroyed at the end of the frame";
    Step();
    EXPECT_EQ(Take(), (Steps{"E.Update", "C.Update", "C.LateUpdate"}));
}

}  // namespace
