/*
 * Checks loading of typed assets and texts from a temporary resource folder, and two duties of the
 * world: running posted work and shutting down in order. Each resource test writes its own files
 * below res and reads them back by path without the extension. Probe writes its hook calls into a
 * vector owned by the test, so the sequence across objects can be compared as a whole.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

struct SpeedTable {
    HELLAS_RECORD(SpeedTable)
    float walk = 1.0f;
    std::vector<int> levels;
    static void Reflect(TypeBuilder<SpeedTable>& t) { t.Field("walk", &SpeedTable::walk).Field("levels", &SpeedTable::levels); }
};
HELLAS_REGISTER_RECORD(SpeedTable)

struct OtherTable {
    HELLAS_RECORD(OtherTable)
    int x = 0;
    static void Reflect(TypeBuilder<OtherTable>& t) { t.Field("x", &OtherTable::x); }
};
HELLAS_REGISTER_RECORD(OtherTable)

class ResourcesTest : public hellas::test::EngineFixture {
protected:
    // The base fixture is set up first. gtest builds a new fixture for each test, so no file in
    // res carries over to the next one.
    void SetUp() override {
        EngineFixture::SetUp();
        UseResources(res.path());
    }
    hellas::test::TempDir res;
};

TEST_F(ResourcesTest, RecordsTextsAndFoldersByPath) {
    res.Write("Tables/Speed.asset", R"({"$type": "SpeedTable", "walk": 2.5, "levels": [1, 2]})");
    res.Write("Tables/Deep/Slow.asset", R"({"$type": "SpeedTable"})");
    res.Write("Tables/Other.asset", R"({"$type": "OtherTable", "x": 3})");
    res.Write("Units/Hunter.json", R"({"hitPoint": 10})");

    auto speed = Resources::Load<SpeedTable>("Tables/Speed");
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->walk, 2.5f);
    EXPECT_EQ(speed.get(), Resources::Load<SpeedTable>("Tables/Speed").get()) << "cached by path";
    EXPECT_FALSE(Resources::Load<SpeedTable>("Tables/Other")) << "another type under the path gives none";
    EXPECT_TRUE(Resources::Load<OtherTable>("Tables/Other"));
    EXPECT_EQ(Resources::Load<SpeedTable>("Tables/Deep/Slow")->walk, 1.0f) << "absent members keep their defaults";
    // Speed and Deep/Slow make the 2: subfolders are searched, and Other.asset is left out because
    // its $type is not SpeedTable.
    EXPECT_EQ(Resources::LoadAll<SpeedTable>("Tables").size(), 2u);
    auto text = Resources::LoadText("Units/Hunter");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, R"({"hitPoint": 10})");
    EXPECT_EQ(text->name, "Hunter");
}

TEST_F(ResourcesTest, MissingIsSilentAndBrokenNamesTheFile) {
    hellas::test::LogCapture logs;
    EXPECT_FALSE(Resources::Load<SpeedTable>("Nope"));
    EXPECT_FALSE(Resources::LoadText("Nope"));
    // Checked before the broken files are written, since those are expected to log.
    EXPECT_TRUE(logs.lines().empty());
    res.Write("Bad.asset", R"({"$type": "SpeedTable", "walk": "quick"})");
    res.Write("Untyped.asset", R"({"walk": 1})");
    EXPECT_FALSE(Resources::Load<SpeedTable>("Bad"));
    EXPECT_FALSE(Resources::Load<SpeedTable>("Untyped"));
    EXPECT_TRUE(logs.Contains("Bad.asset: walk: expected a number, found a text"));
    EXPECT_TRUE(logs.Contains("Untyped.asset: missing \"$type\""));
}

class Probe : public Component {
public:
    // Must be set before the first Update, since the hooks write through it unchecked, and the
    // vector has to outlive the component.
    std::vector<std::string>* order = nullptr;

protected:
    void Update() override { order->push_back("update"); }
    void OnDisable() override { order->push_back(gameObject()->name() + ".disable"); }
    void OnDestroy() override { order->push_back(gameObject()->name() + ".destroy"); }
};

TEST_F(ResourcesTest, WorkPostedFromAnotherThreadRunsBeforeTheNextUpdate) {
    std::vector<std::string> order;
    GameObject* p = GameObject::Create("P");
    p->AddComponent<Probe>()->order = &order;
    Step();
    // Drops the "update" of the first frame, so the comparison starts with the posted work.
    order.clear();
    std::thread t([&] { world().PostToMainThread([&] { order.push_back("posted"); }); });
    // Joining first makes sure the work is queued before Step; otherwise the frame could run
    // without it.
    t.join();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "update"}));
    GameObject::DestroyImmediate(p);
}

TEST_F(ResourcesTest, ShutdownGivesTheQuitNoticeThenDisablesAndDestroysEverything) {
    // Declared outside the World's scope, because disabling and destroying still write to it
    // during Shutdown.
    std::vector<std::string> order;
    {
        World w;
        w.onQuit.push_back([&] { order.push_back("quit notice"); });
        GameObject::Create("A")->AddComponent<Probe>()->order = &order;
        GameObject* kept = GameObject::Create("Kept");
        kept->AddComponent<Probe>()->order = &order;
        GameObject::DontDestroyOnLoad(kept);
        w.Shutdown();
        EXPECT_EQ(order, (std::vector<std::string>{"quit notice", "A.disable", "A.destroy", "Kept.disable", "Kept.destroy"}));
    }
}

}  // namespace
