/*
 * Exercises coroutines, timed calls, bound delegates and recycled memory blocks by driving the
 * world frame by frame and comparing what was recorded. Runner's routines append words to steps as
 * they advance, so the vector shows which stages ran and where they fell relative to Update.
 * Caller counts its calls in plain fields. StartCoroutine runs a routine up to its first wait at
 * once; later stages need Step or StepSeconds. Disabling a Runner keeps "update" out of steps
 * without stopping its routines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Recycled.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> steps;
    RoutineHandle last;

    Routine IEFrames() {
        steps.push_back("first");
        co_await NextFrame();
        steps.push_back("second");
        // A wait of zero seconds still suspends, so "third" lands one frame after "second" and not
        // in the same one.
        co_await WaitForSeconds(0);
        steps.push_back("third");
    }
    Routine IESeconds(double s) {
        co_await WaitForSeconds(s);
        steps.push_back("waited");
    }
    Routine IEReal(double s) {
        co_await WaitForSecondsRealtime(s);
        steps.push_back("real");
    }
    // The routine's frame stores only the pointer, so the text must live as long as the routine;
    // the callers pass string literals. The loop has no end of its own, so something has to stop
    // it.
    Routine IEForever(const char* name) {
        for (;;) {
            steps.push_back(name);
            co_await NextFrame();
        }
    }
    Routine IEStopAllFromInside() {
        steps.push_back("before");
        co_await NextFrame();
        // Ends this routine too, but not in mid-step: control returns here and runs on to the next
        // co_await, from which it is never resumed.
        StopAllCoroutines();
        steps.push_back("after stop");  // the current step finishes
        co_await NextFrame();
        steps.push_back("never");
    }
    Routine IEChild() {
        steps.push_back("child start");
        co_await WaitForSeconds(0.5);
        steps.push_back("child end");
    }
    Routine IEParent() {
        co_await IEChild();
        steps.push_back("parent after child");
    }
    // Holds a bare pointer to the caller's flag, which must outlive the wait. IEUntilOwned shares
    // ownership instead.
    Routine IEUntil(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        steps.push_back("until");
    }
    // Conditions that own their captures, kept in named variables (see WaitUntil).
    Routine IEUntilOwned(std::shared_ptr<bool> flag) {
        std::function<bool()> set = [flag] { return *flag; };
        co_await WaitUntil(set);
        // The body never reads name. It makes the capture own heap memory, so releasing the
        // condition twice would free that memory twice.
        std::function<bool()> unset = [flag, name = std::string("a name long enough to live on the heap")] {
            return !*flag;
        };
        co_await WaitWhile(unset);
        steps.push_back("until owned");
    }
    Routine IEEndOfFrame() {
        co_await WaitForEndOfFrame();
        steps.push_back("end of frame");
    }
    void Update() override { steps.push_back("update"); }
};

using RoutineTest = hellas::test::EngineFixture;
using Steps = std::vector<std::string>;

TEST_F(RoutineTest, FirstStepInlineAndZeroWaitYieldsAFrame) {
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    r->StartCoroutine(r->IEFrames());
    EXPECT_EQ(r->steps, Steps{"first"});
    Step();
    EXPECT_EQ(r->steps, (Steps{"first", "update", "second"}));
    Step();
    EXPECT_EQ(r->steps, (Steps{"first", "update", "second", "update", "third"}));
}

TEST_F(RoutineTest, SecondsOfGameTimeStandStillAtScaleZeroButRealTimeRuns) {
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    r->SetEnabled(false);
    Time::SetTimeScale(0.0f);
    r->StartCoroutine(r->IESeconds(0.5));
    r->StartCoroutine(r->IEReal(0.5));
    // Two real seconds cover the 0.5 of IEReal, while at scale zero IESeconds has counted nothing.
    StepSeconds(2.0);
    EXPECT_EQ(r->steps, Steps{"real"});
    Time::SetTimeScale(1.0f);
    // Game time has run 0.4 after this, short of 0.5; the next 0.2 brings it to 0.6. Had paused
    // time counted, "waited" would already be here.
    StepSeconds(0.4);
    EXPECT_EQ(r->steps, Steps{"real"});
    StepSeconds(0.2);
    EXPECT_EQ(r->steps, (Steps{"real", "waited"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    GameObject* g = GameObject::Create("R");
    auto* r = g->AddComponent<Runner>();
    r->SetEnabled(false);
    r->StartCoroutine(r->IEForever("tick"));
    Step();
    EXPECT_EQ(r->steps, (Steps{"tick", "tick"}));
    g->SetActive(false);
    g->SetActive(true);
    Step(2);
    EXPECT_EQ(r->steps, (Steps{"tick", "tick"}));
    EXPECT_EQ(world().LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopAllFromInsideEndsEveryRoutineOfTheComponent) {
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    r->SetEnabled(false);
    auto other = r->StartCoroutine(r->IEForever("other"));
    r->StartCoroutine(r->IEStopAllFromInside());
    Step(3);
    // The first two words come from the StartCoroutine calls. In the first frame "other" resumes
    // ahead of the stopping routine, which was started later; the two frames after that add
    // nothing.
    EXPECT_EQ(r->steps, (Steps{"other", "before", "other", "after stop"}));
    EXPECT_FALSE(other.IsRunning());
}

TEST_F(RoutineTest, StopByHandleAndWaitingForAnotherRoutine) {
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    r->SetEnabled(false);
    auto h = r->StartCoroutine(r->IEForever("x"));
    r->StopCoroutine(h);
    Step(2);
    EXPECT_EQ(r->steps, Steps{"x"});
    r->steps.clear();
    r->StartCoroutine(r->IEParent());
    EXPECT_EQ(r->steps, Steps{"child start"});
    StepSeconds(0.6);
    EXPECT_EQ(r->steps, (Steps{"child start", "child end", "parent after child"}));
}

TEST_F(RoutineTest, ConditionsCheckedEachFrameAndEndOfFrameAfterLateUpdate) {
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    bool flag = false;
    r->StartCoroutine(r->IEUntil(&flag));
    Step(3);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "until"), 0);
    flag = true;
    Step();
    EXPECT_EQ(r->steps.back(), "until");
    r->steps.clear();
    r->StartCoroutine(r->IEEndOfFrame());
    EXPECT_TRUE(r->steps.empty());
    Step();
    EXPECT_EQ(r->steps, (Steps{"update", "end of frame"}));

    // Conditions that own their captures are released once, when the wait ends.
    auto owned = std::make_shared<bool>(false);
    r->steps.clear();
    r->StartCoroutine(r->IEUntilOwned(owned));
    // With the flag false, the first wait holds through both frames. Once it turns true that wait
    // ends, and the second condition, !*flag, is then false, so WaitWhile lets go as well.
    Step(2);
    *owned = true;
    Step(3);
    EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "until owned"), 1);
    // Only the test's own pointer is left: the parameter and both captures went with the routine's
    // frame.
    EXPECT_EQ(owned.use_count(), 1);
}

TEST_F(RoutineTest, NoRoutineOnAnInactiveObjectAndDestroyEndsThem) {
    hellas::test::LogCapture logs;
    GameObject* g = GameObject::Create("Off");
    auto* r = g->AddComponent<Runner>();
    g->SetActive(false);
    EXPECT_FALSE(r->StartCoroutine(r->IEForever("x")));
    EXPECT_TRUE(logs.Contains("inactive"));
    g->SetActive(true);
    r->StartCoroutine(r->IEForever("x"));
    GameObject::Destroy(g);
    Step(2);
    EXPECT_EQ(world().LiveRoutineCount(), 0u);
}

class Caller : public Component {
public:
    int a = 0, b = 0;
    void A() { ++a; }
    void B() { ++b; }
    virtual int Add(int x, const std::string& s) { return a += x + static_cast<int>(s.size()); }
};
class LoudCaller : public Caller {
public:
    // The factor of ten tells the override from the base: on a fresh object Add(1, "x") gives 11
    // here and 2 in Caller.
    int Add(int x, const std::string& s) override { return Caller::Add(10 * x, s); }
};

using TimedCallTest = hellas::test::EngineFixture;

TEST_F(TimedCallTest, RunOnGameTimeAndCancelByMethod) {
    auto* c = GameObject::Create("C")->AddComponent<Caller>();
    c->Invoke(&Caller::A, 2.0f);
    c->InvokeRepeating(&Caller::B, 0.5f, 0.5f);
    EXPECT_TRUE(c->IsInvoking(&Caller::A));
    Time::SetTimeScale(0.0f);
    StepSeconds(5.0);
    EXPECT_EQ(c->a + c->b, 0) << "nothing fires while the game is paused";
    Time::SetTimeScale(1.0f);
    // B falls due at 0.5 and 1.0, giving 2, while A waits for 2.0. The extra 0.02 leaves a margin
    // past the deadline.
    StepSeconds(1.02);
    EXPECT_EQ(c->b, 2);
    c->CancelInvoke(&Caller::B);
    // Game time reaches 2.04, past A's 2.0. Without the cancel B would stand at 4.
    StepSeconds(1.02);
    EXPECT_EQ(c->b, 2);
    EXPECT_EQ(c->a, 1) << "cancelling one method leaves the others";
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(TimedCallTest, KeepRunningWhileDisabledAndEndWithTheComponent) {
    GameObject* g = GameObject::Create("C");
    auto* c = g->AddComponent<Caller>();
    c->InvokeRepeating(&Caller::A, 0.1f, 0.1f);
    c->SetEnabled(false);
    // Calls fall due at 0.1, 0.2 and 0.3; the next, at 0.4, lies beyond.
    StepSeconds(0.35);
    EXPECT_EQ(c->a, 3);
    GameObject::Destroy(g);
    StepSeconds(1.0);  // would crash or count on if the call outlived its object
    EXPECT_FALSE(world().FindObjectOfType<Caller>(true));
}

TEST_F(TimedCallTest, DelegatesCompareByObjectAndMethodAndGoQuietWhenTheObjectDies) {
    GameObject* g = GameObject::Create("C");
    auto* c = g->AddComponent<Caller>();
    auto* other = GameObject::Create("D")->AddComponent<Caller>();
    auto d1 = Delegate<void()>::Bind(c, &Caller::A);
    EXPECT_TRUE(d1 == Delegate<void()>::Bind(c, &Caller::A));
    EXPECT_FALSE(d1 == Delegate<void()>::Bind(c, &Caller::B));
    EXPECT_FALSE(d1 == Delegate<void()>::Bind(other, &Caller::A));
    d1();
    EXPECT_EQ(c->a, 1);
    GameObject::Destroy(g);
    Step();
    EXPECT_FALSE(d1.IsAlive());
    d1();  // must not touch the dead object
}

// Copies of a bound delegate (each post of an event makes one) call the same method with the
// arguments given, an override where there is one, and fall silent with the object.
TEST_F(TimedCallTest, CopiesOfABoundDelegatePassArgumentsAndResultsAndDieWithTheObject) {
    auto* plain = GameObject::Create("P")->AddComponent<Caller>();
    auto* loud = GameObject::Create("L")->AddComponent<LoudCaller>();
    const auto onPlain = Delegate<int(int, const std::string&)>::Bind(plain, &Caller::Add);
    const auto onLoud = Delegate<int(int, const std::string&)>::Bind(static_cast<Caller*>(loud), &Caller::Add);
    auto copy = onPlain;
    // The sum grows from 0 by 2 plus the length 3, to 5. The call through the original then adds 1
    // and an empty text, to 6.
    EXPECT_EQ(copy(2, "abc"), 5);
    EXPECT_EQ(onPlain(1, ""), 6) << "the copy and the original reach one object";
    auto loudCopy = onLoud;
    EXPECT_EQ(loudCopy(1, "x"), 11);
    EXPECT_TRUE(copy == onPlain);
    GameObject::Destroy(plain->gameObject());
    Step();
    EXPECT_FALSE(copy.IsAlive());
    // With the object gone the call yields 0; a call that still reached it would have returned 8.
    EXPECT_EQ(copy(1, "x"), 0);
    EXPECT_TRUE(loudCopy.IsAlive());
}

// Routine frames and states come from blocks handed back by earlier ones of their size.
TEST(RecycledTest, ABlockGivenBackServesTheNextOfItsSize) {
    struct Case {
        std::size_t given, taken;
        bool same;
    };
    // Blocks are shared within groups of sizes: 33, 40 and 48 serve each other, as do 1024 and
    // 1020, but 40 and 100 do not in either direction.
    for (const Case& c : {Case{40, 40, true}, Case{40, 48, true}, Case{33, 40, true}, Case{40, 100, false},
                          Case{100, 40, false}, Case{1024, 1020, true}}) {
        void* block = recycled::Take(c.given);
        recycled::Give(block, c.given);
        void* next = recycled::Take(c.taken);
        EXPECT_EQ(next == block, c.same) << c.given << " then " << c.taken;
        // A block goes back with the size it was last taken with, here c.taken, even when it is
        // the very block first taken as c.given.
        recycled::Give(next, c.taken);
    }
}

}  // namespace
