/*
 * Loads templates that refer to one another and checks which nestings are accepted: a cycle or a
 * chain that is too deep gives null and a log line, repeated use of one template is fine, and a
 * scene that copies a bad template fails without stopping later loads. The cycle tests read
 * prepared fixture files. The limit tests write their own files, sized from the loaders' constants
 * so they sit right at the limit, and must switch the resources to that directory before loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

// Lets a template file point at another template through a reflected handle, a use that refers to
// the other template without nesting a copy of it as a child.
class TemplateLink : public Component {
    HELLAS_COMPONENT(TemplateLink)
public:
    Handle<GameObject> target;
    static void Reflect(TypeBuilder<TemplateLink>& t) { t.Field("target", &TemplateLink::target); }
};
HELLAS_REGISTER_COMPONENT(TemplateLink, Component)

// tests/fixtures/templates: Loops/Self names itself as its template, Loops/Ping and Loops/Pong
// copy each other, Loops/HoldsPing holds that pair further down, UnitsPrefabs/Bowman refers to
// itself by "@" path; Sound/Quiver uses Sound/Arrow three times, which is no cycle.
class TemplateNestingTest : public hellas::test::EngineFixture {
protected:
    // The limit tests call UseResources again to leave this fixture tree for a temporary one.
    void SetUp() override {
        EngineFixture::SetUp();
        UseResources(Fixtures() + "/templates");
    }
};

TEST_F(TemplateNestingTest, ACycleFailsWithTheChainOfFilesLoggedOnce) {
    struct Case {
        const char* path;
        const char* chain;
    };
    // A chain starts at the file asked for and ends at the first one met twice, so HoldsPing leads
    // into the loop without being part of it. A file named before the message is the one whose
    // reference closes the loop: loading Ping reaches Pong, and Pong's way back to Ping is what
    // fails.
    const Case cases[] = {
        {"Loops/Self", "Loops/Self.prefab: template cycle: Loops/Self.prefab -> Loops/Self.prefab"},
        {"Loops/Ping", "Loops/Pong.prefab: template cycle: Loops/Ping.prefab -> Loops/Pong.prefab -> Loops/Ping.prefab"},
        {"Loops/Pong", "Loops/Ping.prefab: template cycle: Loops/Pong.prefab -> Loops/Ping.prefab -> Loops/Pong.prefab"},
        {"Loops/HoldsPing", "template cycle: Loops/HoldsPing.prefab -> Loops/Ping.prefab -> Loops/Pong.prefab -> "
                            "Loops/Ping.prefab"},
        {"UnitsPrefabs/Bowman", "template cycle: UnitsPrefabs/Bowman.prefab -> UnitsPrefabs/Bowman.prefab"},
    };
    for (const Case& c : cases) {
        hellas::test::LogCapture logs;
        EXPECT_EQ(Resources::LoadTemplate(c.path), nullptr) << c.path;
        EXPECT_TRUE(logs.Contains(c.chain)) << c.path << ": " << (logs.lines().empty() ? "" : logs.lines()[0].second);
        // One line in all: the files further up the chain fail too, but add no message of their
        // own.
        EXPECT_EQ(logs.lines().size(), 1u) << c.path;
        EXPECT_EQ(Resources::LoadTemplate(c.path), nullptr) << "a failed load is remembered";
        EXPECT_EQ(logs.lines().size(), 1u) << c.path;
    }
}

TEST_F(TemplateNestingTest, ATemplateUsedSeveralTimesIsNoCycle) {
    hellas::test::LogCapture logs;
    GameObject* quiver = Resources::LoadTemplate("Sound/Quiver");
    ASSERT_NE(quiver, nullptr);
    EXPECT_TRUE(logs.lines().empty());
    // The handle leads to the very object a direct load returns, not to a copy.
    EXPECT_EQ(quiver->GetComponent<TemplateLink>()->target.Get(), Resources::LoadTemplate("Sound/Arrow"));
    EXPECT_NE(quiver->Find("Arrow/Tip"), nullptr);
    EXPECT_NE(quiver->Find("Spare/Tip"), nullptr);
}

TEST_F(TemplateNestingTest, ASceneCopyingACycleFailsAndTheGameGoesOn) {
    hellas::test::LogCapture logs;
    EXPECT_FALSE(LoadScene("Camp"));
    // The scene's error names the scene file, while the chain of templates is found in the log.
    EXPECT_NE(SceneManager::LastError().find("Camp.scene"), std::string::npos) << SceneManager::LastError();
    EXPECT_TRUE(logs.Contains("template cycle: Loops/Ping.prefab -> Loops/Pong.prefab -> Loops/Ping.prefab"));
    EXPECT_NE(Resources::LoadTemplate("Sound/Arrow"), nullptr);
}

// A chain of templates, each holding the next as its child: "Chain/T0" holds T1 ... up to T<n-1>.
void WriteChain(const hellas::test::TempDir& dir, int n) {
    // With n = 2, T0 is {"name": "T0", "children": [{"template": "Chain/T1"}]} and T1 is {"name":
    // "T1"}; the last file has no child, which ends the chain.
    for (int i = 0; i < n; ++i) {
        std::string text = R"({"name": "T)" + std::to_string(i) + "\"";
        if (i + 1 < n) text += R"(, "children": [{"template": "Chain/T)" + std::to_string(i + 1) + "\"}]";
        dir.Write("Chain/T" + std::to_string(i) + ".prefab", text + "}");
    }
}

// "levels" objects, each the only child of the one before.
std::string Nested(int levels) {
    // The empty object in the middle comes on top of the named ones: Nested(2) is three objects
    // deep.
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

TEST_F(TemplateNestingTest, TemplatesNestedPastTheLimitAreRefused) {
    hellas::test::TempDir res;
    // One file more than may be nested, so T0 is refused while the chain from T1 on just fits.
    const int n = static_cast<int>(Resources::kMaxTemplateNesting) + 1;
    WriteChain(res, n);
    UseResources(res.path());
    hellas::test::LogCapture logs;
    EXPECT_EQ(Resources::LoadTemplate("Chain/T0"), nullptr);
    EXPECT_TRUE(logs.Contains("templates nested more than " + std::to_string(Resources::kMaxTemplateNesting) +
                              " deep: Chain/T0.prefab -> Chain/T1.prefab"));
    EXPECT_EQ(logs.lines().size(), 1u);
    // The rest of the chain is within the limit on its own.
    GameObject* t1 = Resources::LoadTemplate("Chain/T1");
    // The refusal of T0 must not be remembered against T1, though T0's chain runs through it.
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(TemplateNestingTest, ObjectsNestedPastTheLimitAreRefused) {
    hellas::test::TempDir res;
    res.Write("BuildSettings.json", R"({"scenes": ["Deep", "Fine", "Abyss"]})");
    // The deepest file counts its top object as level 1 and the empty innermost one as well.
    res.Write("Fine.prefab", Nested(SceneLoader::kMaxDepth - 1));
    res.Write("Deep.prefab", Nested(SceneLoader::kMaxDepth));
    res.Write("Scenes/Fine.scene", R"({"objects": [)" + Nested(SceneLoader::kMaxDepth - 1) + "]}");
    // Holder is level 1, so the copy of Fine, itself exactly kMaxDepth levels deep, ends one level
    // past the limit.
    res.Write("Scenes/Deep.scene", R"({"objects": [{"name": "Holder", "children": [{"template": "Fine"}]}]})");
    // Far past the limit, where the load still has to end in the ordinary error and not in an
    // exhausted stack.
    res.Write("Scenes/Abyss.scene", R"({"objects": [)" + Nested(50000) + "]}");
    UseResources(res.path());
    const std::string limit = "objects nested more than " + std::to_string(SceneLoader::kMaxDepth) + " levels deep";

    hellas::test::LogCapture logs;
    EXPECT_NE(Resources::LoadTemplate("Fine"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Deep"), nullptr);
    EXPECT_TRUE(logs.Contains("Deep.prefab: " + limit));
    EXPECT_TRUE(LoadScene("Fine")) << SceneManager::LastError();
    // A copy of a template adds the template's own depth.
    EXPECT_FALSE(LoadScene("Deep"));
    EXPECT_NE(SceneManager::LastError().find("Deep.scene: " + limit), std::string::npos) << SceneManager::LastError();
    EXPECT_FALSE(LoadScene("Abyss"));
    EXPECT_NE(SceneManager::LastError().find("Abyss.scene: " + limit), std::string::npos) << SceneManager::LastError();
}

}  // namespace
