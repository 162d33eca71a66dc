/*
 * Checks two kinds of shared instance: a component looked up in the loaded scenes and a plain
 * object that lives as long as the process. The component is bound by the first read that finds
 * one, is lost when its scene goes or its object is destroyed, and is then searched for again.
 * Because binding happens on reading, the order of creating components and calling Instance()
 * decides the outcome of these tests.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/frame/Singleton.h"
#include "game/frame/UnloadableSingleton.h"
#include "harness/EngineFixture.h"

class SingletonTestManager : public UnloadableSingleton<SingletonTestManager> {
    HELLAS_COMPONENT(SingletonTestManager)
public:
    // The field name given here has to match the "tag" key in the scene files, or the loaded value
    // would not reach the member.
    static void Reflect(engine::TypeBuilder<SingletonTestManager>& t) { t.Field("tag", &SingletonTestManager::tag); }
    int tag = 0;
};
HELLAS_REGISTER_COMPONENT(SingletonTestManager, engine::Component)

namespace {

struct SingletonTestService {
    int calls = 0;
};

class UnloadableSingletonTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        res_.Write("BuildSettings.json", R"({"scenes": ["First", "Second", "Empty"]})");
        res_.Write("Scenes/First.scene",
                   R"({"objects": [{"name": "M", "components": [{"$type": "SingletonTestManager", "tag": 1}]}]})");
        // Both scenes name their object "M", so only the tag tells which scene an instance came
        // from.
        res_.Write("Scenes/Second.scene",
                   R"({"objects": [{"name": "M", "components": [{"$type": "SingletonTestManager", "tag": 2}]}]})");
        res_.Write("Scenes/Empty.scene", R"({"objects": []})");
        UseResources(res_.path());
    }
    hellas::test::TempDir res_;
};

TEST_F(UnloadableSingletonTest, FoundLazilyLostWithItsSceneAndFoundAgain) {
    ASSERT_TRUE(LoadScene("Empty"));
    EXPECT_EQ(SingletonTestManager::Instance(), nullptr);
    // The repeated read covers the state after a miss; the load that follows shows that a miss is
    // not remembered.
    EXPECT_EQ(SingletonTestManager::Instance(), nullptr);

    ASSERT_TRUE(LoadScene("First"));
    ASSERT_NE(SingletonTestManager::Instance(), nullptr);
    EXPECT_EQ(SingletonTestManager::Instance()->tag, 1);

    ASSERT_TRUE(LoadScene("Second"));
    ASSERT_NE(SingletonTestManager::Instance(), nullptr);
    // Tag 2 shows that the read found the new scene's component and did not keep the one bound in
    // First.
    EXPECT_EQ(SingletonTestManager::Instance()->tag, 2);

    ASSERT_TRUE(LoadScene("Empty"));
    EXPECT_EQ(SingletonTestManager::Instance(), nullptr);
}

TEST_F(UnloadableSingletonTest, LaterInstanceRemovesItselfOnlyWhenOneIsBound) {
    ASSERT_TRUE(LoadScene("Empty"));
    // Two that wake before anybody asked both stay.
    auto* a = engine::GameObject::Create("A")->AddComponent<SingletonTestManager>();
    auto* b = engine::GameObject::Create("B")->AddComponent<SingletonTestManager>();
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());

    // This first read does the binding, and a is found because its object comes first in the
    // scene. From here on, a further component that wakes is surplus.
    SingletonTestManager* bound = SingletonTestManager::Instance();
    ASSERT_EQ(bound, a);

    engine::GameObject* late = engine::GameObject::Create("Late");
    late->AddComponent<SingletonTestManager>();
    // The surplus object is inactive as soon as AddComponent returns, but it is only marked for
    // destruction; it disappears in the step below.
    EXPECT_FALSE(late->activeSelf());
    EXPECT_TRUE(late->IsDestroyPending());
    Step();
    EXPECT_EQ(Find("Late"), nullptr);
    EXPECT_EQ(SingletonTestManager::Instance(), a);
}

// A read finds what a search of the loaded scenes would: active objects only, never a destroyed
// one, and between two the first in scene order.
TEST_F(UnloadableSingletonTest, AReadFindsWhatTheSceneSearchWould) {
    ASSERT_TRUE(LoadScene("Empty"));
    engine::GameObject* asleep = engine::GameObject::Create("Asleep");
    asleep->SetActive(false);
    auto* sleeping = asleep->AddComponent<SingletonTestManager>();
    // The copy is made while the original is inactive and is never switched on, so it stays a
    // candidate that no read may return.
    ASSERT_NE(engine::GameObject::Instantiate(asleep)->GetComponent<SingletonTestManager>(), nullptr);
    EXPECT_EQ(SingletonTestManager::Instance(), nullptr) << "inactive objects are not found";
    EXPECT_EQ(SingletonTestManager::Instance(), nullptr) << "nor on the next read";

    asleep->SetActive(true);
    EXPECT_EQ(SingletonTestManager::Instance(), sleeping) << "found once it is active";
    engine::GameObject::Destroy(asleep);
    // Destroy takes effect in the step, so the read comes after it.
    Step();
    EXPECT_EQ(SingletonTestManager::Instance(), nullptr) << "destroyed, and its copy still inactive";

    // Made in one order, placed in the other: the scene's order decides.
    engine::GameObject* front = engine::GameObject::Create("Front");
    engine::GameObject* back = engine::GameObject::Create("Back");
    auto* madeFirst = engine::GameObject::Create("MadeFirst", back)->AddComponent<SingletonTestManager>();
    // Nothing is bound at this point, since the last read gave null, so neither component removes
    // itself. Front precedes Back among the roots, which puts its child first although it was made
    // second.
    auto* madeSecond = engine::GameObject::Create("MadeSecond", front)->AddComponent<SingletonTestManager>();
    EXPECT_NE(madeFirst, madeSecond);
    EXPECT_EQ(SingletonTestManager::Instance(), madeSecond);
}

TEST(Singleton, OneInstanceForTheProcess) {
    SingletonTestService& a = Singleton<SingletonTestService>::Instance();
    a.calls++;
    EXPECT_EQ(&Singleton<SingletonTestService>::Instance(), &a);
    // Compared with a.calls and not with 1, because the object keeps its count if the test is
    // repeated in the same process.
    EXPECT_EQ(Singleton<SingletonTestService>::Instance().calls, a.calls);
}

}  // namespace
