/*
 * Drives Animator through its states, fades, blends, clip events, root motion and pooling, then
 * loads controllers and clips from files. A controller names states and clip slots, an override
 * table puts clips into the slots, and an Animator plays them, handing events and root motion to a
 * Listener on the same object. Tests advance time either with Step, which runs whole frames of the
 * world, or with Animator::Update, which moves one animator by an exact amount. The later tests
 * write small resource folders to check error messages and scene loading, and also load the game's
 * own animation files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimCodec.h"
#include "engine/anim/AnimationReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/resources/Resources.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

// Writes down every event and root-motion step it is handed.
class Listener : public Component, public AnimationEventReceiver, public AnimatorMoveReceiver {
    HELLAS_COMPONENT(Listener)
public:
    // Keeps the world's frame number with the event, so a test can check when it fired as well as
    // its order.
    struct Heard {
        std::uint64_t frame;
        std::string function;
        int intArg;
    };
    std::vector<Heard> heard;
    // Sum of the position steps handed over; the Listener never applies them to its object.
    Vector3 moved;
    float turned = 0.0f;
    int moveCalls = 0;
    std::string crossFadeOn;  // an event by this name makes the animator fade to "Attack"

    void OnAnimationEvent(const AnimationEvent& e) override {
        // Recorded before the fade is asked for, so the event that triggers the fade is in the
        // list too.
        heard.push_back({World::Current().time().frameCount, e.functionName, e.arg.intParameter});
        if (e.functionName == crossFadeOn) GetComponent<Animator>()->CrossFadeInFixedTime("Attack", 0.1f, 0);
    }
    void OnAnimatorMove(const Vector3& dp, const Quaternion& dq) override {
        moved += dp;
        // Angles above 180 count as turns the other way, so a step of 350 degrees adds -10 instead
        // of nearly a full turn.
        turned += dq.eulerAngles().y > 180.0f ? dq.eulerAngles().y - 360.0f : dq.eulerAngles().y;
        ++moveCalls;
    }
    std::vector<std::string> Functions() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.function);
        return out;
    }
};
// Registration lets scene files create the component by name, as the "Listener" entry in the scene
// test does.
HELLAS_REGISTER_COMPONENT(Listener, Component)

// A component of a unit template that names clips, as troop templates do.
class ClipHolder : public Component {
    HELLAS_COMPONENT(ClipHolder)
public:
    std::shared_ptr<AnimationClip> clip;
    std::shared_ptr<AnimationClip> spare;
    // Naming the fields here lets a scene file fill them from clip paths.
    static void Reflect(TypeBuilder<ClipHolder>& t) { t.Field("clip", &ClipHolder::clip).Field("spare", &ClipHolder::spare); }
};
HELLAS_REGISTER_COMPONENT(ClipHolder, Component)

const char* kController = R"({
  "parameters": [{"name": "MovingBlendWeight", "type": "float"}, {"name": "Dead", "type": "bool"},
                 {"name": "Cheer", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "motion": "Idle"},
    {"name": "Attack", "motion": "Attack", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.1}]},
    {"name": "WalkOrRun", "blend": {"parameter": "MovingBlendWeight",
        "motions": [{"motion": "Walk", "threshold": 1}, {"motion": "Run", "threshold": 3}]}},
    {"name": "Death", "motion": "Death"},
    {"name": "Cheer"}
  ],
  "anyStateTransitions": [
    {"to": "Death", "duration": 0.2, "conditions": [{"parameter": "Dead", "mode": "If"}]},
    {"to": "Cheer", "conditions": [{"parameter": "Cheer", "mode": "If"}]}
  ]
})";

class AnimatorTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The controller declares slots but no clips of its own, so a slot not filled in the table
        // below has nothing to play.
        base = AnimatorController::Parse(kController, "Test.controller");
        table = std::make_shared<AnimatorOverrideController>(base);
        table->SetClip("Idle", AnimationClip::Create("Idle", 2.0f, true));
        // Not looping, with one event at 0.45 s. Its state also has an exit transition to Idle
        // once the clip has played through.
        table->SetClip("Attack", AnimationClip::Create("Attack", 1.0f, false, {{0.45f, "Hit", {}}}));
        table->SetClip("Walk", AnimationClip::Create("Walk", 1.0f, true, {{0.26f, "FootL", {}}, {0.74f, "FootR", {}}}));
        table->SetClip("Run", AnimationClip::Create("Run", 0.6f, true, {{0.1f, "FootL", {}}, {0.4f, "FootR", {}}}));
        table->SetClip("Death", AnimationClip::Create("Death", 1.5f, false));
    }
    // Builds a model that uses the shared table, so a later SetClip on the table affects every
    // model made here. The listener member is pointed at the newest model's Listener.
    Animator* Model(const std::string& name = "Model") {
        GameObject* g = GameObject::Create(name);
        auto* a = g->AddComponent<Animator>();
        a->SetController(table);
        listener = g->AddComponent<Listener>();
        return a;
    }
    std::shared_ptr<AnimatorController> base;
    std::shared_ptr<AnimatorOverrideController> table;
    // Not owned, and null until Model is called. With two models it refers to the second one only.
    Listener* listener = nullptr;
};

// Works out separately, frame by frame, which events should fire and compares both names and frame
// numbers with what the Listener heard.
TEST_F(AnimatorTest, EventsFireOncePerPassOnTheFrameThatReachesThem) {
    struct Case {
        float speed;
    };
    // Walk: FootL at 0.26, FootR at 0.74 of each 1 s pass; three seconds of frames.
    const Case cases[] = {{1.0f}, {1.75f}, {0.0f}};
    for (const Case& c : cases) {
        Animator* a = Model("speed " + std::to_string(c.speed));
        // Weight 1 is the Walk threshold, so the blend is pure Walk and only Walk's events are
        // expected.
        a->SetFloat("MovingBlendWeight", 1.0f);
        a->Play("WalkOrRun", 0, 0.0f);
        a->speed = c.speed;
        // Frames are counted from here, as the world's frame counter keeps running from one case
        // to the next.
        const std::uint64_t start = world().time().frameCount;
        const int frames = 180;
        Step(frames);

        // The frame whose playback time first reaches each event, worked out frame by frame.
        std::vector<std::pair<std::uint64_t, std::string>> expected;
        // Summed step by step in double to keep rounding error far below the distance between an
        // event and the nearest frame.
        double played = 0.0;
        for (int f = 1; f <= frames; ++f) {
            const double before = played;
            played += static_cast<double>(fixedDt) * c.speed;
            // Eight passes are more than enough, as the fastest case plays 5.25. An event belongs
            // to a frame when it lies after the time before the step and no later than the time
            // after it, so neighbouring frames cannot both claim it.
            for (int pass = 0; pass < 8; ++pass)
                for (auto [at, fn] : {std::pair{0.26, "FootL"}, std::pair{0.74, "FootR"}})
                    if (pass + at > before && pass + at <= played) expected.emplace_back(start + f, fn);
        }
        std::vector<std::pair<std::uint64_t, std::string>> got;
        for (const auto& h : listener->heard) got.emplace_back(h.frame, h.function);
        EXPECT_EQ(got, expected) << "speed " << c.speed;
        if (c.speed == 0.0f) {
            EXPECT_TRUE(got.empty()) << "frozen: no events";
            EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
        } else {
            // 3 s of a 1 s loop at 1 and at 1.75: three and five passes, each with both feet.
            EXPECT_EQ(got.size(), c.speed == 1.0f ? 6u : 10u);
            EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f * c.speed, 1e-3f);
        }
        GameObject::Destroy(a->gameObject());
        // Lets the destruction take effect before the next case builds its model.
        Step();
    }
}

// Calls Update directly so that a single step can span several passes of the clip.
TEST_F(AnimatorTest, ABigStepDeliversEveryEventPassedInOrderAndNoneTwice) {
    Animator* a = Model();
    a->SetFloat("MovingBlendWeight", 1.0f);
    a->Play("WalkOrRun", 0, 0.0f);
    a->Update(2.5f);
    // Playback goes from 0 to 2.5: two full passes with both feet, then the FootL at 2.26. The
    // FootR at 2.74 is not reached.
    EXPECT_EQ(listener->Functions(), (std::vector<std::string>{"FootL", "FootR", "FootL", "FootR", "FootL"}));
    a->Update(0.0f);
    EXPECT_EQ(listener->heard.size(), 5u) << "a zero step passes nothing";
    a->speed = 0.0f;
    a->Update(1.0f);
    EXPECT_EQ(listener->heard.size(), 5u) << "frozen";

    // A clip that does not loop fires its events once, however long it goes on.
    listener->heard.clear();
    // The speed of 0 set above is still in force and would keep Attack from moving.
    a->speed = 1.0f;
    a->Play("Attack", 0, 0.0f);
    // Ends at 0.3, before the Hit at 0.45; the next step ends at 0.6 and passes it.
    a->Update(0.3f);
    EXPECT_TRUE(listener->heard.empty());
    a->Update(0.3f);
    // Runs far beyond the 1 s clip and through its fade to Idle, without a second Hit.
    a->Update(5.0f);
    EXPECT_EQ(listener->Functions(), (std::vector<std::string>{"Hit"}));
}

// Covers the edges of the rule that an event fires in the step that reaches it, including an event
// at time 0.
TEST_F(AnimatorTest, EventsOnStepBoundariesFireExactlyOnce) {
    // Quarter steps land exactly on the events (all exact in binary).
    table->SetClip("Attack", AnimationClip::Create("Attack", 1.0f, true, {{0.0f, "Shoot", {}}, {0.5f, "Mid", {}}}));
    Animator* a = Model();
    a->Play("Attack", 0, 0.0f);
    // A zero step applies the Play but moves nothing, so the event at time 0 waits for the first
    // real step.
    a->Update(0.0f);
    EXPECT_TRUE(listener->heard.empty()) << "nothing before playback moves";
    std::vector<std::vector<std::string>> perStep;
    for (int i = 0; i < 5; ++i) {
        listener->heard.clear();
        a->Update(0.25f);
        perStep.push_back(listener->Functions());
    }
    // The start of the state, the middle, then the start of the second pass.
    using V = std::vector<std::string>;
    // The steps end at 0.25, 0.5, 0.75, 1.0 and 1.25. Mid fires in the step that ends on it, not
    // in the one that starts there, and the Shoot at 1.0 is delivered once although it is both the
    // end of one pass and the start of the next.
    EXPECT_EQ(perStep, (std::vector<V>{{"Shoot"}, {"Mid"}, {}, {"Shoot"}, {}}));
}

TEST_F(AnimatorTest, CrossFadeQueriesAndTransitions) {
    Animator* a = Model();
    Step();
    AnimatorStateInfo idle = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(idle.IsName("Idle"));
    // A state answers to its short name and to its name with the layer in front; shortNameHash is
    // made from the short one.
    EXPECT_TRUE(idle.IsName("Base Layer.Idle"));
    EXPECT_EQ(idle.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(idle.length, 2.0f);
    EXPECT_TRUE(idle.loop);

    // A fade of 0.14 s into Attack, 0.32 s in.
    a->CrossFadeInFixedTime("Attack", 0.14f, 0, 0.32f);
    // The zero step makes the requested fade take hold without moving time, so the start offset
    // can be read exactly.
    a->Update(0.0f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_FALSE(a->GetAnimatorTransitionInfo(0).anyState);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "the state faded from is current during the fade";
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Attack"));
    // The fade's offset is in seconds while normalizedTime is in clip lengths; they agree here
    // because Attack lasts 1 s.
    EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.32f, 1e-5f);
    // Four frames are about 0.067 s, so the 0.14 s fade is still running when it is asked for
    // again.
    Step(4);
    // Asking again for the state being faded to does not start the fade over.
    a->CrossFadeInFixedTime("Attack", 0.14f, 0, 0.32f);
    Step(5);
    // Nine frames in all make 0.15 s and finish the fade. Had it restarted at the second request,
    // only 0.083 s would have passed and it would still be running.
    EXPECT_FALSE(a->IsInTransition(0));
    AnimatorStateInfo attack = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(attack.IsName("Attack"));
    // The incoming state plays during the fade: 0.32 plus 0.15 gives 0.47.
    EXPECT_NEAR(attack.normalizedTime, 0.32f + 9 * fixedDt, 1e-4f);
    EXPECT_FALSE(attack.loop);

    // Played through, its exit transition fades back to Idle.
    StepSeconds(0.56);
    // Attack has reached about 1.03, past its exit time of 1, and the 0.1 s fade to Idle has only
    // begun.
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_GE(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    // Longer than what is left of the fade, so Idle has become the current state.
    StepSeconds(0.2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // A looping state's normalized time goes on past 1.
    StepSeconds(5.0);
    // Five seconds of a 2 s clip add 2.5 passes; the bound of 2.4 leaves room for rounding.
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.4f);

    // Any-state transitions: by a bool, and by a trigger that is used up.
    a->SetBool("Dead", true);
    Step();
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetAnimatorTransitionInfo(0).anyState);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Death"));
    // Outlasts the 0.2 s fade into Death. Dead is still true, which would start the fade again if
    // a state could be entered from itself this way.
    StepSeconds(0.3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Death"));
    EXPECT_FALSE(a->IsInTransition(0)) << "no transition from Death to itself";
    // Left true, Dead would pull the animator out of Cheer and back to Death.
    a->SetBool("Dead", false);
    a->SetTrigger("Cheer");
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Cheer")) << "a fade of no time switches at once";
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.0f) << "an empty state lasts a still second";
    // Taking the transition clears the trigger, so it cannot fire a second time. GetBool reads
    // triggers as well.
    EXPECT_FALSE(a->GetBool("Cheer"));
}

// A request for a state the controller lacks is ignored and leaves playback alone. The log is kept
// to one line per missing name, so a call repeated each frame does not flood it.
TEST_F(AnimatorTest, UnknownStateKeepsTheCurrentOneAndIsLoggedOnce) {
    Animator* a = Model("Swordman");
    Animator* b = Model("Archer");
    a->Play("Attack", 0, 0.0f);
    hellas::test::LogCapture logs;
    for (int i = 0; i < 3; ++i) {
        a->CrossFadeInFixedTime("Ability3", 0.14f, 0);
        // A second animator and the other call ask for the same missing state; the count below has
        // to cover both of them.
        b->Play("Ability3");
        Step();
    }
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(logs.Count("\"Ability3\""), 1u);
    // The single message names the model that asked first.
    EXPECT_TRUE(logs.Contains("Swordman"));
    // Unknown parameters follow the same rule: two sets with different values, one message.
    a->SetFloat("Nope", 1.0f);
    a->SetFloat("Nope", 2.0f);
    EXPECT_EQ(logs.Count("\"Nope\""), 1u);
}

TEST_F(AnimatorTest, BlendFollowsItsParameterAndOverridesSwapClipsLive) {
    Animator* a = Model();
    a->Play("WalkOrRun", 0, 0.0f);
    struct Case {
        float weight;
        float length;
    };
    // Thresholds are 1 for Walk (1.0 s) and 3 for Run (0.6 s). Weight 2 lies halfway, giving (1.0
    // + 0.6) / 2 = 0.8 s; weights outside the thresholds use the nearest clip alone.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{1.0f, 1.0f}, Case{2.0f, 0.8f}, Case{3.0f, 0.6f}, Case{9.0f, 0.6f}}) {
        a->SetFloat("MovingBlendWeight", c.weight);
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, c.length, 1e-5f) << "weight " << c.weight;
    }
    // Running, the run clip's events speak for the blend.
    a->Update(0.35f);
    // The weight is still 9, so only Run counts. At 0.35 s its FootL at 0.1 has passed and its
    // FootR at 0.4 has not; Walk's own FootL would have shown up as a second entry.
    EXPECT_EQ(listener->Functions(), (std::vector<std::string>{"FootL"}));

    EXPECT_FLOAT_EQ(a->GetClipLength("Run"), 0.6f);
    EXPECT_FLOAT_EQ(table->GetClipLength("Walk"), 1.0f);
    // The slot stays "Run" although the clip is called "Sprint": lookups go by slot, not by clip
    // name.
    table->SetClip("Run", AnimationClip::Create("Sprint", 0.5f, true));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.5f) << "a swapped clip plays at once";
    EXPECT_EQ(table->GetOverride("Death")->name, "Death");

    hellas::test::LogCapture logs;
    // Setting a slot the controller does not declare returns false, for a clip and for null alike,
    // and is logged once for both calls.
    EXPECT_FALSE(table->SetClip("Fly", AnimationClip::Create("Fly", 1.0f, true)));
    EXPECT_FALSE(table->SetClip("Fly", nullptr));
    EXPECT_EQ(logs.Count("\"Fly\""), 1u);
    EXPECT_EQ(a->GetClipLength("Fly"), 0.0f);
    // A slot with no clip of its own keeps the controller's clip (here none).
    table->SetClip("Death", nullptr);
    EXPECT_EQ(table->GetClip("Death"), nullptr);
    EXPECT_EQ(a->GetClipLength("Death"), 0.0f);
}

TEST_F(AnimatorTest, RootMotionGoesToTheReceiverAndNeverMovesTheObject) {
    // One pass moves 2 forward and turns 20 degrees, but unevenly: 0.5 in the first half and 1.5
    // in the second.
    auto walk = AnimationClip::Parse(R"({"length": 1, "loop": true, "rootMotion": [
        {"time": 0, "position": [0, 0, 0], "yaw": 0},
        {"time": 0.5, "position": [0, 0, 0.5], "yaw": 10},
        {"time": 1, "position": [0, 0, 2], "yaw": 20}]})",
                                     "Walk.clip");
    table->SetClip("Walk", walk);
    // Both motions of the blend use the same clip, so the result does not depend on the weight.
    table->SetClip("Run", walk);
    Animator* a = Model();
    // Root motion is authored along the model's own +z and handed over in world space, so this
    // model's steps come out along +x.
    a->transform().SetEulerAngles({0, 90, 0});  // facing +x
    a->Play("WalkOrRun", 0, 0.0f);
    Step(90);  // one and a half passes
    // At the loop point the motion carries on from the end of the curve. Subtracting plain samples
    // there would give a step back of nearly 2.
    EXPECT_NEAR(listener->moved.x, 2.5f, 1e-3f);  // a whole pass of 2, then half a pass of 0.5
    EXPECT_NEAR(listener->moved.z, 0.0f, 1e-3f);
    // A full pass turns 20 degrees and the half pass another 10.
    EXPECT_NEAR(listener->turned, 30.0f, 0.05f);
    EXPECT_EQ(listener->moveCalls, 90);
    // Moving the object is left to the receiver, and this one only adds up the steps.
    EXPECT_EQ(a->transform().position(), Vector3::zero);
    EXPECT_NEAR(a->deltaPosition().x, 0.5f / 30.0f, 1e-4f) << "the last step, on the slow half of the curve";

    a->speed = 0.0f;
    Step(10);
    EXPECT_EQ(listener->moveCalls, 90) << "no motion while frozen";
}

// The handler calls back into the animator while it is still delivering the events of one long
// step.
TEST_F(AnimatorTest, HandlerChangingTheStateMidStepIsSafe) {
    Animator* a = Model();
    listener->crossFadeOn = "FootL";
    a->SetFloat("MovingBlendWeight", 1.0f);
    a->Play("WalkOrRun", 0, 0.0f);
    a->Update(2.0f);  // FootL, FootR, FootL, FootR were passed before the fade asked for
    // The first FootL asks for the fade, yet the other three events already passed in this step
    // are still delivered.
    EXPECT_EQ(listener->heard.size(), 4u);
    // The step lasted 2 s and the fade 0.1 s, so a fade that used up part of this step would be
    // over by now. It starts from the end of the step.
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Attack"));
}

// Switching an object off and on again, as a pool does, must leave nothing of its earlier use.
TEST_F(AnimatorTest, PooledModelStartsOverInTheDefaultState) {
    Animator* a = Model();
    a->Play("Death", 0, 0.5f);
    a->SetFloat("MovingBlendWeight", 2.0f);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    // Back to the controller's defaultState at time 0, with the float parameter back at 0.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(a->GetFloat("MovingBlendWeight"), 0.0f);
    // The animator must not be registered a second time when it is switched on again.
    EXPECT_EQ(world().Module<AnimatorSystem>().animatorCount(), 1u);
}

// Bones are found by object name at any depth, and the name must match the HumanBodyBones entry.
TEST_F(AnimatorTest, BonesAreTheNamedObjectsBelowTheModel) {
    Animator* a = Model();
    GameObject* model = a->gameObject();
    GameObject* spine = GameObject::Create("Spine", model);
    GameObject* chest = GameObject::Create("Chest", spine);
    // Puts the hand under an extra "ArmR" object, so the search has to pass through names that are
    // not bones.
    GameObject* hand = GameObject::Create("RightHand", GameObject::Create("ArmR", chest));
    GameObject::Create("LeftFoot", model);
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Chest), chest);
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::RightHand), hand);
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftFoot)->name(), "LeftFoot");
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftHand), nullptr);
    GameObject::Destroy(hand);
    Step();
    // A lookup that has succeeded before must not keep returning the destroyed object.
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
}

// Writes resource files into a temporary folder and loads them as the game would. ErrorOf returns
// the log of a load that is expected to fail.
class AnimationFilesTest : public hellas::test::EngineFixture {
protected:
    // The error logged for loading `text` as the file `name`.
    std::string ErrorOf(const std::string& name, const std::string& text) {
        res.Write("Animations/" + name, text);
        UseResources(res.path());
        // Many cases reuse one file name, so without this a load could be answered from the
        // previous case's file.
        Resources::ClearCache();
        hellas::test::LogCapture logs;
        // Load takes a path without its extension, while the ending of the name decides which of
        // the two loaders is used.
        const std::string path = "Animations/" + name.substr(0, name.find('.'));
        const bool loaded = name.ends_with(".clip") ? AnimationClip::Load(path) != nullptr
                                                    : AnimatorController::Load(path) != nullptr;
        EXPECT_FALSE(loaded) << name;
        std::string all;
        for (const auto& [level, line] : logs.lines()) all += line + "\n";
        return all;
    }
    hellas::test::TempDir res;
};

TEST_F(AnimationFilesTest, BadFilesNameTheFileAndTheEntry) {
    res.Write("Animations/Clips/Ok.clip", R"({"length": 1})");
    struct Case {
        const char* file;
        const char* text;
        // Pieces of text that all have to appear in the log: the file or entry at fault, and the
        // reason.
        std::vector<const char*> mentions;
    };
    // Entries are named by their path in the file, counted from 0 and followed by the entry's name
    // where it has one, such as states[1] "Hit".transitions[0].to. Misspelt members are errors
    // too, so "motoin" is reported rather than leaving the state without a motion.
    const Case cases[] = {
        {"Bad.controller", R"({"states": [{"name": "Idle"}, {"name": "Hit", "transitions": [{"to": "Idel"}]}]})",
         {"Animations/Bad.controller", "states[1] \"Hit\".transitions[0].to", "no state \"Idel\""}},
        {"Bad.controller", R"({"defaultState": "Walk", "states": [{"name": "Idle"}]})",
         {"defaultState", "no state \"Walk\""}},
        {"Bad.controller", R"({"states": []})", {"states", "at least one state"}},
        {"Bad.controller", R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})", {"states[1].name", "named twice"}},
        {"Bad.controller", R"({"states": [{"name": "Run", "blend": {"parameter": "Speed", "motions": [{"motion": "Run", "threshold": 0}]}}]})",
         {"states[0] \"Run\".blend.parameter", "no parameter \"Speed\""}},
        {"Bad.controller", R"({"clips": {"Idle": "Clips/Missing"}, "states": [{"name": "Idle", "motion": "Idle"}]})",
         {"clips.Idle", "no clip at \"Clips/Missing\""}},
        {"Bad.controller", R"({"states": [{"name": "Idle", "motion": ""}]})", {"states[0] \"Idle\".motion", "empty slot"}},
        {"Bad.controller", R"({"parameters": [{"name": "Go", "type": "bool"}], "states": [{"name": "A"}],
            "anyStateTransitions": [{"to": "A", "conditions": [{"parameter": "Go", "mode": "Greater"}]}]})",
         {"anyStateTransitions[0].conditions[0].mode", "does not fit"}},
        {"Bad.controller", R"({"states": [{"name": "A", "motoin": "A"}]})", {"states[0].motoin", "unknown member"}},
        {"Bad.controller", R"({"states": [)", {"Animations/Bad.controller", "not valid JSON"}},
        {"Bad.clip", R"({"length": 1, "events": [{"time": 0.5}]})", {"Animations/Bad.clip", "events[0].function", "missing"}},
        {"Bad.clip", R"({"length": 1, "events": [{"time": 1.5, "function": "Hit"}]})", {"events[0].time", "outside the clip"}},
        {"Bad.clip", R"({"length": 1, "events": [{"time": "soon", "function": "Hit"}]})", {"events[0].time", "expected a number"}},
        {"Bad.clip", R"({"length": 1, "events": [{"time": 0.2, "function": "Hit", "int": 1.5}]})", {"events[0].int", "whole number"}},
        {"Bad.clip", R"({"length": 1, "events": {"time": 0.2}})", {"events", "expected a list"}},
        {"Bad.clip", R"({"length": 0})", {"length", "above 0"}},
        {"Bad.clip", R"({"loop": true})", {"length", "missing"}},
        {"Bad.clip", R"({"length": 1, "rootMotion": [{"time": 0.5}, {"time": 0.2}]})", {"rootMotion[1].time", "rising"}},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.file, c.text);
        // The whole log is printed on a failure, as a missing piece alone would not show what was
        // said in its place.
        for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.text << "\n -> " << error;
    }
}

// Guards the names that the shipped controller has to offer; renaming a state or slot in the file
// makes this fail.
TEST_F(AnimationFilesTest, TheGamesControllerAndClipsLoad) {
    UseResources(GameResources());
    Resources::ClearCache();
    hellas::test::LogCapture logs;
    auto troop = AnimatorController::Load("Animations/Controllers/TroopAnimatorController");
    ASSERT_TRUE(troop);
    // FindState gives an index, negative when there is no such state.
    for (const char* s : {"Idle", "IdleInjured", "WalkOrRun", "WalkInjured", "Hit", "Attack1", "Attack2", "Critical",
                          "Knockdown", "Standup", "Stunned", "Death", "Ability1", "Ability2", "Ability3"})
        EXPECT_GE(troop->FindState(Animator::StringToHash(s)), 0) << s;
    const AnimatorState& blend = troop->states[troop->FindState(Animator::StringToHash("WalkOrRun"))];
    // Stops here if the blend is not made of two motions, before its parameter index is used.
    ASSERT_EQ(blend.blend.size(), 2u);
    EXPECT_EQ(troop->parameters[blend.blendParameter].name, "MovingBlendWeight");
    // Slots are not the same as states: the WalkOrRun state has no slot of its own but uses Walk
    // and Run.
    for (const char* slot : {"Idle", "IdleInjured", "Walk", "WalkInjured", "Run", "Hit", "Attack1", "Attack2", "Critical",
                             "Knockdown", "Standup", "Death", "Ability1", "Ability2", "Ability3", "Stunned"})
        EXPECT_GE(troop->FindSlot(slot), 0) << slot;
    // Takes in clips that no controller refers to, so a broken file is found even while it is
    // unused.
    for (const std::string& path : Resources::ListPaths("Animations", {".clip"}))
        EXPECT_TRUE(AnimationClip::Load(path)) << path;
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().second;
}

// Runs the path from files to playback: the scene names a controller, the controller names a clip,
// and the clip's event reaches a component of the same scene.
TEST_F(AnimationFilesTest, SceneAnimatorLoadsItsControllerWhenItWakes) {
    res.Write("Animations/Clips/Idle.clip", R"({"length": 2, "loop": true, "events": [{"time": 1, "function": "Blink"}]})");
    res.Write("Animations/Simple.controller",
              R"({"clips": {"Idle": "Animations/Clips/Idle"}, "states": [{"name": "Idle", "motion": "Idle"}]})");
    // Lists the scene so that it can be loaded by name.
    res.Write("BuildSettings.json", R"({"scenes": ["Stage"]})");
    res.Write("Scenes/Stage.scene", R"({"objects": [{"name": "Model", "components": [
        {"$type": "Animator", "controller": "Animations/Simple", "speed": 2}, {"$type": "Listener"},
        {"$type": "ClipHolder", "clip": "Animations/Clips/Idle", "spare": "Animations/Clips/Gone"}]}]})");
    UseResources(res.path());
    // Started before the load, because the missing clip is reported while the scene is being
    // built.
    hellas::test::LogCapture logs;
    ASSERT_TRUE(LoadScene("Stage")) << SceneManager::LastError();
    auto* holder = Find("Model")->GetComponent<ClipHolder>();
    ASSERT_TRUE(holder->clip);
    EXPECT_EQ(holder->clip->length, 2.0f);
    EXPECT_EQ(holder->clip->name, "Idle");
    // A clip that cannot be found leaves its field null and does not stop the scene from loading.
    EXPECT_EQ(holder->spare, nullptr);
    EXPECT_TRUE(logs.Contains("spare")) << "a clip path that loads nothing is reported";
    EXPECT_TRUE(logs.Contains("Animations/Clips/Gone"));
    auto* a = Find("Model")->GetComponent<Animator>();
    ASSERT_TRUE(a->runtimeAnimatorController());
    EXPECT_FLOAT_EQ(a->GetClipLength("Idle"), 2.0f);
    StepSeconds(1.0);  // two seconds of clip at speed 2
    // Playback covers 0 to 2, so the Blink at 1 fires once; the next would come at 3.
    EXPECT_EQ(Find("Model")->GetComponent<Listener>()->Functions(), (std::vector<std::string>{"Blink"}));
}

}  // namespace
