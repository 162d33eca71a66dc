/*
 * Loads scene and template files written as JSON into a temporary folder and checks the objects,
 * component fields and references that come out, along with error texts, unloading and repeatable
 * simulation. Small components with reflected fields play the part of game code: Wanderer has
 * plain values and handles, and Caller refers to a Pinger through the IPing interface. References
 * are written as paths and resolved to handles, so the checks compare pointers with what Find
 * returns. Scene failures are read from SceneManager::LastError, template failures from the
 * captured log.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/InterfaceHandle.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

class Wanderer : public Component {
    HELLAS_COMPONENT(Wanderer)
public:
    float speed = 0.0f;
    int hits = 0;
    std::vector<int> path;
    Handle<GameObject> target;
    Handle<Wanderer> buddy;
    static void Reflect(TypeBuilder<Wanderer>& t) {
        // These names are the keys the files use. A key outside the list, such as "sped", is an
        // error, while one left out is accepted.
        t.Field("speed", &Wanderer::speed)
            .Field("hits", &Wanderer::hits)
            .Field("path", &Wanderer::path)
            .Field("target", &Wanderer::target)
            .Field("buddy", &Wanderer::buddy);
    }

protected:
    void Update() override {
        Vector3 p = transform().localPosition();
        // Takes a random draw each frame even at speed 0, and the hit test below takes another.
        // Adding, dropping or reordering draws changes the outcome for the components updated
        // afterwards.
        p.x += speed * Time::deltaTime() * (Random::value() - 0.5f);
        transform().SetLocalPosition(p);
        if (Random::Range(0, 10) == 3) ++hits;
    }
};
HELLAS_REGISTER_COMPONENT(Wanderer, Component)

class IPing {
public:
    virtual int Ping() const = 0;

protected:
    // Protected and not virtual: outside code can't delete a component through an IPing pointer,
    // whose holder only borrows it.
    ~IPing() = default;
};

class Pinger : public Component, public IPing {
    HELLAS_COMPONENT(Pinger)
public:
    int value = 0;
    int Ping() const override { return value; }
    static void Reflect(TypeBuilder<Pinger>& t) { t.Field("value", &Pinger::value); }
};
HELLAS_REGISTER_COMPONENT(Pinger, Component)

class Caller : public Component {
    HELLAS_COMPONENT(Caller)
public:
    InterfaceHandle<IPing> ping;
    static void Reflect(TypeBuilder<Caller>& t) { t.Field("ping", &Caller::ping); }
};
HELLAS_REGISTER_COMPONENT(Caller, Component)

class SceneFileTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Only Main is listed, yet the tests also load scenes such as Battle and Extra, so a load
        // by name does not depend on this list.
        res.Write("BuildSettings.json", R"({"scenes": ["Main"]})");
        UseResources(res.path());
    }
    // Each call overwrites Bad.scene, so the message belongs to the text just given. It is
    // returned as a copy, because a later load can replace or clear LastError.
    std::string LoadError(const std::string& sceneText) {
        res.Write("Scenes/Bad.scene", sceneText);
        hellas::test::LogCapture logs;
        EXPECT_FALSE(LoadScene("Bad"));
        return SceneManager::LastError();
    }
    hellas::test::TempDir res;
};

TEST_F(SceneFileTest, FieldsReferencesAndTemplateCopies) {
    // Paths in a template start at its own root: "Body/Hand" is a grandchild and "." the object
    // carrying the component.
    res.Write("Units/Runner.prefab", R"({"name": "Runner", "active": false,
        "components": [{"$type": "Wanderer", "speed": 2.5, "target": "Body/Hand", "buddy": "."}],
        "children": [{"name": "Body", "children": [{"name": "Hand"}]}]})");
    res.Write("Scenes/Main.scene", R"({"objects": [
        {"name": "Pool", "position": [1, 2, 3], "components": [{"$type": "Wanderer", "path": [4, 5], "target": "@Units/Runner"}]},
        {"name": "Other", "components": [{"$type": "Wanderer", "$enabled": false, "buddy": "Pool", "target": "Pool/Kid"}],
         "children": [{"template": "Units/Runner", "name": "Copy", "active": true, "components": [{"$type": "Wanderer", "speed": 9}]}]},
        {"name": "Pool2", "children": [{"name": "Kid"}]}
    ]})");
    // Paths in a scene start at its roots, as in "Pool/Kid", and a leading @ names a template by
    // resource path. Copy's entry sets name, active state and speed; the rest comes from the
    // template.
    res.Write("Scenes/Main.scene", R"({"objects": [
        {"name": "Pool", "position": [1, 2, 3], "components": [{"$type": "Wanderer", "path": [4, 5], "target": "@Units/Runner"}],
         "children": [{"name": "Kid"}]},
        {"name": "Other", "components": [{"$type": "Wanderer", "$enabled": false, "buddy": "Pool", "target": "Pool/Kid"}],
         "children": [{"template": "Units/Runner", "name": "Copy", "active": true, "components": [{"$type": "Wanderer", "speed": 9}]}]}
    ]})");
    ASSERT_TRUE(LoadScene("Main")) << SceneManager::LastError();
    GameObject* pool = Find("Pool");
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->transform().position().y, 2.0f);
    auto* pw = pool->GetComponent<Wanderer>();
    EXPECT_EQ(pw->path, (std::vector<int>{4, 5}));
    GameObject* tmpl = pw->target.Get();
    ASSERT_TRUE(tmpl);
    EXPECT_TRUE(tmpl->isTemplate());
    EXPECT_EQ(tmpl, Resources::LoadTemplate("Units/Runner")) << "templates are cached by path";

    auto* ow = Find("Other")->GetComponent<Wanderer>();
    EXPECT_FALSE(ow->enabled());
    // The path names an object, but the handle's type asks for a Wanderer, so the one on Pool is
    // taken.
    EXPECT_EQ(ow->buddy.Get(), pw);
    EXPECT_EQ(ow->target.Get(), Find("Pool/Kid"));

    GameObject* copy = Find("Other/Copy");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->activeInHierarchy());
    // Copy's entry gives only speed; target and buddy come from the template and have to be moved
    // over to the copy's own objects.
    auto* cw = copy->GetComponent<Wanderer>();
    EXPECT_EQ(cw->speed, 9.0f) << "the entry overrides the template's field";
    EXPECT_EQ(cw->target.Get(), copy->Find("Body/Hand")) << "references inside the copy point into the copy";
    EXPECT_EQ(cw->buddy.Get(), cw);

    // Instantiating the template: inactive, asleep, references remapped, template untouched.
    GameObject* inst = GameObject::Instantiate(tmpl, Vector3{5, 0, 0}, Quaternion::identity);
    // The template's inactive flag carries over; Copy was active only because its entry said so.
    EXPECT_FALSE(inst->activeSelf());
    auto* iw = inst->GetComponent<Wanderer>();
    EXPECT_EQ(iw->speed, 2.5f);
    EXPECT_EQ(iw->target.Get(), inst->Find("Body/Hand"));
    EXPECT_NE(iw->target.Get(), tmpl->Find("Body/Hand"));
    EXPECT_EQ(inst->transform().position().x, 5.0f);
}

TEST_F(SceneFileTest, BadFilesNameTheFileTheObjectAndTheField) {
    // Every part must occur in the message; their order and the words between them are left free.
    struct Case {
        const char* scene;
        std::vector<std::string> mustContain;
    };
    // 1e999 is well-formed JSON but exceeds the range of a double, so it is reported as an
    // overflow and does not become infinity. In the buddy case B is found even though it is listed
    // after A, so the complaint is about its missing Wanderer and not about the path.
    std::vector<Case> cases = {
        {R"({"objects": [{"name": "A", )", {"Bad.scene", "not valid JSON"}},
        {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", {"Bad.scene", "not valid JSON", "number overflow"}},
        {R"({"objects": [{"name": "A", "components": [{"$type": "NoSuchThing"}]}]})",
         {"Bad.scene", "A", "unknown component type \"NoSuchThing\""}},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"$type": "Wanderer", "speed": "fast"}]}]}]})",
         {"Bad.scene", "A", "B", "Wanderer", "speed", "expected a number"}},
        {R"({"objects": [{"name": "A", "components": [{"$type": "Wanderer", "sped": 1}]}]})", {"sped", "no such field"}},
        {R"({"objects": [{"name": "A", "components": [{"$type": "Wanderer", "target": "Nowhere/X"}]}]})",
         {"target", "no object at \"Nowhere/X\""}},
        {R"({"objects": [{"name": "A", "components": [{"$type": "Wanderer", "buddy": "B"}]}, {"name": "B"}]})",
         {"buddy", "has no such component"}},
        {R"({"objects": [{"template": "Missing/Thing"}]})", {"no template \"Missing/Thing\""}},
        {R"({"things": []})", {"missing \"objects\""}},
    };
    for (const auto& c : cases) {
        std::string err = LoadError(c.scene);
        for (const auto& m : c.mustContain) EXPECT_NE(err.find(m), std::string::npos) << "'" << m << "' not in: " << err;
    }
    EXPECT_NE(LoadError("").find("Bad.scene"), std::string::npos);
    hellas::test::LogCapture logs;
    EXPECT_FALSE(LoadScene("Missing"));
    EXPECT_NE(SceneManager::LastError().find("Scenes/Missing.scene"), std::string::npos);
}

TEST_F(SceneFileTest, ABrokenTemplateOrAssetGivesNoneWithAnError) {
    res.Write("Broken.prefab", R"({"name": "X", "components": [{"$type": "Wanderer", "hits": true}]})");
    hellas::test::LogCapture logs;
    EXPECT_EQ(Resources::LoadTemplate("Broken"), nullptr);
    // The place is spelled out from the template's root: object X, its first component, the type,
    // the field. A boolean doesn't pass for a number.
    EXPECT_TRUE(logs.Contains("Broken.prefab: X.components[0].Wanderer.hits: expected a number")) << logs.lines().size();
    logs.Clear();
    EXPECT_EQ(Resources::LoadTemplate("Nothing/Here"), nullptr);
    EXPECT_TRUE(logs.lines().empty()) << "a missing asset is silent";
    EXPECT_EQ(Resources::LoadTemplate("../escape"), nullptr);
}

TEST_F(SceneFileTest, AFailedLoadKeepsTheSceneThePlayerIsIn) {
    // Two roots share the name Menu and only the second has a Play child, so Find has to go on
    // after the first Menu fails to match.
    res.Write("Scenes/Main.scene", R"({"objects": [{"name": "Menu", "components": [{"$type": "Wanderer"}]},
        {"name": "Menu", "children": [{"name": "Play"}]}]})");
    // Field is valid and comes before the broken Army, so a loader that stopped halfway without
    // clearing up would leave it behind.
    res.Write("Scenes/Battle.scene", R"({"objects": [{"name": "Field"}, {"name": "Army", "components": [{"$type": "Wanderer", "hits": "many"}]}]})");
    ASSERT_TRUE(LoadScene("Main")) << SceneManager::LastError();
    GameObject* menu = Find("Menu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(Find("Menu/Play")->parent(), SceneManager::GetActiveScene()->roots()[1].get()) << "every root of the name is searched";

    hellas::test::LogCapture logs;
    // The capture spans both the request and the frame that follows, so the message is caught
    // whichever of the two writes it.
    testing::internal::CaptureStderr();
    auto op = SceneManager::LoadScene("Battle");
    Step();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->succeeded);
    // The same pointer, not just an object of that name: the old scene was not torn down and
    // rebuilt.
    EXPECT_EQ(Find("Menu"), menu);
    EXPECT_TRUE(menu->activeInHierarchy());
    EXPECT_TRUE(menu->GetComponent<Wanderer>()->isActiveAndEnabled());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
    EXPECT_EQ(Find("Field"), nullptr) << "nothing of the broken scene is left behind";
    const std::string& reason = SceneManager::LastError();
    EXPECT_NE(reason.find("Battle.scene"), std::string::npos) << reason;
    EXPECT_NE(reason.find("hits"), std::string::npos) << reason;
    EXPECT_NE(err.find(reason), std::string::npos) << "the reason reaches standard error: " << err;

    // The repaired file loads under the same name, so the failed attempt is not remembered, and
    // success clears the last error.
    res.Write("Scenes/Battle.scene", R"({"objects": [{"name": "Field"}]})");
    ASSERT_TRUE(LoadScene("Battle"));
    EXPECT_TRUE(SceneManager::LastError().empty());
    EXPECT_EQ(Find("Menu"), nullptr);
    EXPECT_TRUE(Find("Field"));
}

TEST_F(SceneFileTest, UnloadSceneTakesAwayOnlyThatSceneAtTheEndOfTheFrame) {
    res.Write("Scenes/Main.scene", R"({"objects": [{"name": "Menu", "components": [{"$type": "Wanderer"}]}]})");
    res.Write("Scenes/Extra.scene", R"({"objects": [{"name": "Popup", "components": [{"$type": "Wanderer"}]}]})");
    ASSERT_TRUE(LoadScene("Main"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Extra", LoadSceneMode::Additive));
    // A handle, unlike a raw pointer, can still be asked after the object is gone; it then reads
    // none.
    Handle<Wanderer> popup(Find("Popup")->GetComponent<Wanderer>());
    ASSERT_TRUE(popup);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main") << "an additive load leaves the active scene";

    auto op = SceneManager::UnloadScene("Extra");
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(popup) << "not before the end of the frame";
    int completed = 0;
    // Setting the callback after the request is in time, because the operation finishes only in
    // the coming frame.
    op->completed = [&](AsyncOperation&) { ++completed; };
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(popup);
    EXPECT_EQ(SceneManager::GetSceneByName("Extra"), nullptr);
    EXPECT_TRUE(Find("Menu"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");

    // With nothing to unload the operation is already done on return, without waiting for a frame.
    auto none = SceneManager::UnloadScene("Extra");
    EXPECT_TRUE(none->isDone);
    EXPECT_FALSE(none->succeeded) << "no such scene loaded";
}

// The same seed and the same scene give the same state, frame for frame.
TEST_F(SceneFileTest, AThousandHeadlessFramesAreDeterministic) {
    std::string objects;
    for (int i = 0; i < 50; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "W)" + std::to_string(i) + R"(", "components": [{"$type": "Wanderer", "speed": )" +
                   std::to_string(i % 7 + 1) + "}]}";
    res.Write("Scenes/Main.scene", R"({"objects": [)" + objects + "]}");
    // Each run reseeds and builds its own World before loading, so neither random state nor
    // objects carry over from the run before.
    auto run = [&] {
        Random::InitState(99);
        World w;
        SceneManager::LoadSceneNow("Main");
        for (int f = 0; f < 1000; ++f) w.Step(1.0f / 60.0f);
        std::string state;
        // to_string writes six decimals, so a drift well below a millionth of a unit may not show.
        // The comparison also needs the components to come back in the same order.
        for (auto* c : w.FindObjectsOfType<Wanderer>())
            state += std::to_string(c->transform().localPosition().x) + ":" + std::to_string(c->hits) + ";";
        return state;
    };
    std::string first = run();
    EXPECT_EQ(first, run());
    // Guards against two empty states comparing equal. Fifty entries of at least 11 characters, as
    // in "0.000000:0;", make 550 or more.
    EXPECT_GT(first.size(), 100u);
}

TEST_F(SceneFileTest, AnInterfaceReferenceReadsThroughItRemapsInCopiesAndReadsNoneOnceDestroyed) {
    res.Write("Units/Pair.prefab", R"({"name": "Pair", "active": false,
        "components": [{"$type": "Caller", "ping": "Body"}],
        "children": [{"name": "Body", "components": [{"$type": "Pinger", "value": 7}]}]})");
    res.Write("Scenes/Main.scene", R"({"objects": [
        {"name": "Target", "components": [{"$type": "Pinger", "value": 3}]},
        {"name": "Asker", "components": [{"$type": "Caller", "ping": "Target"}]},
        {"name": "Nobody", "components": [{"$type": "Caller", "ping": null}]}
    ]})");
    ASSERT_TRUE(LoadScene("Main")) << SceneManager::LastError();
    Caller* asker = Find("Asker")->GetComponent<Caller>();
    ASSERT_NE(asker->ping.Get(), nullptr);
    EXPECT_EQ(asker->ping->Ping(), 3);
    // Target gives the component, Get the IPing part of it, which with two base classes usually
    // sits at another address.
    EXPECT_EQ(asker->ping.Target(), Find("Target")->GetComponent<Pinger>());
    EXPECT_EQ(Find("Nobody")->GetComponent<Caller>()->ping.Get(), nullptr);

    GameObject* tmpl = Resources::LoadTemplate("Units/Pair");
    ASSERT_NE(tmpl, nullptr);
    GameObject* copy = GameObject::Instantiate(tmpl, Vector3{}, Quaternion::identity);
    Caller* copied = copy->GetComponent<Caller>();
    ASSERT_NE(copied->ping.Get(), nullptr);
    EXPECT_EQ(copied->ping.Target(), copy->Find("Body")->GetComponent<Pinger>()) << "the copy's own part";
    EXPECT_EQ(copied->ping->Ping(), 7);

    // DestroyImmediate needs no Step, so the handle must read none straight away.
    GameObject::DestroyImmediate(Find("Target"));
    EXPECT_EQ(asker->ping.Get(), nullptr);
    EXPECT_EQ(asker->ping.Target(), nullptr);
    EXPECT_FALSE(asker->ping);
}

TEST_F(SceneFileTest, AnInterfaceReferenceToAnObjectWithoutItIsABadFileNamingTheField) {
    // B exists but carries no component with IPing; the complaint is worded as for a typed handle
    // such as buddy.
    const std::string err = LoadError(R"({"objects": [{"name": "A", "components": [{"$type": "Caller", "ping": "B"}]},
        {"name": "B"}]})");
    for (const char* part : {"Bad.scene", "ping", "has no such component"})
        EXPECT_NE(err.find(part), std::string::npos) << part << " not in: " << err;
}

}  // namespace
