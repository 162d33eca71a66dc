/*
 * Exercises the event bus from registration through posting to removal, with listeners that write
 * their calls into one shared trace whose order is then compared. The fixture gives each test a
 * new bus and switches logging on, because many rules show only in the log. Scoped connections,
 * listeners destroyed while registered and the static helpers that find the bus themselves are
 * covered as well. Destroy needs a Step before its effect is checked; DestroyImmediate does not.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/frame/EventConnection.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/Log.h"
#include "harness/EngineFixture.h"

namespace {

// Records each call in the trace and can then misbehave from inside the callback, as its flags
// ask: remove itself, add another listener, post again or throw. The pointers are borrowed and
// must be set before the first call, which Make does.
class BusListener : public engine::Component {
public:
    std::vector<std::string>* trace = nullptr;
    std::string name;
    EventDispatcher* bus = nullptr;
    bool removeSelf = false;
    bool addOther = false;
    bool throwOnCall = false;
    int nestedPosts = 0;
    BusListener* other = nullptr;

    // Builds a new callback each time. Removal still works because callbacks match by object and
    // method, not by identity of the EventCallback instance.
    EventCallback Callback() { return EventCallback::Bind(this, &BusListener::Handle); }
    EventCallback OtherCallback() { return EventCallback::Bind(this, &BusListener::HandleOther); }

    void Handle(engine::Component*, const EventParam& param) {
        std::string entry = name;
        // The pointer form of any_cast gives null for an empty or non-int payload instead of
        // throwing, so a plain post records "A" and a post of 7 records "A:7".
        if (const int* v = std::any_cast<int>(&param)) entry.append(1, ':').append(std::to_string(*v));
        trace->push_back(entry);
        if (removeSelf) bus->RemoveListener(EventID::StarGame, Callback());
        if (addOther) bus->RegisterListener(EventID::StarGame, other->Callback());
        if (nestedPosts > 0) {
            // Counted down before posting, because the nested post calls this same method again
            // and would otherwise recurse without end.
            --nestedPosts;
            bus->PostEvent(this, EventID::StarGame, 7);
            trace->push_back(name + " back");
        }
        // Thrown last, so the trace already holds the call when the exception leaves.
        if (throwOnCall) throw std::runtime_error("boom in " + name);
    }
    void HandleOther(engine::Component*, const EventParam&) { trace->push_back(name + " other"); }
};

class EventDispatcherTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, before any game object is created for the bus.
        EngineFixture::SetUp();
        Log::isShowLog = true;
        bus = engine::GameObject::Create("Bus")->AddComponent<EventDispatcher>();
    }
    BusListener* Make(const std::string& name) {
        auto* l = engine::GameObject::Create(name)->AddComponent<BusListener>();
        l->trace = &trace;
        l->name = name;
        l->bus = bus;
        return l;
    }
    // Sends no payload and names the bus itself as sender, since a null sender is reported as an
    // error.
    void Post(EventID id = EventID::StarGame) { bus->PostEvent(bus, id); }

    EventDispatcher* bus = nullptr;
    std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

TEST_F(EventDispatcherTest, CallsInRegistrationOrderAndSelfRemovalSparesTheRest) {
    auto *a = Make("A"), *b = Make("B"), *c = Make("C");
    for (auto* l : {a, b, c}) bus->RegisterListener(EventID::StarGame, l->Callback());
    // B drops out while the post is running. C must still get its turn, and B's absence shows only
    // in the second post.
    b->removeSelf = true;
    Post();
    EXPECT_EQ(trace, (Trace{"A", "B", "C"}));
    trace.clear();
    Post();
    EXPECT_EQ(trace, (Trace{"A", "C"}));
}

TEST_F(EventDispatcherTest, ListChangesDuringAPostFollowTheSnapshotRules) {
    auto *a = Make("A"), *b = Make("B"), *c = Make("C"), *d = Make("D");
    // R removes C before its turn and adds D, which waits for the next post.
    struct Remover : engine::Component {
        EventDispatcher* bus;
        BusListener* victim;
        BusListener* late;
        void Handle(engine::Component*, const EventParam&) {
            bus->RemoveListener(EventID::StarGame, victim->Callback());
            bus->RegisterListener(EventID::StarGame, late->Callback());
        }
    };
    auto* r = engine::GameObject::Create("R")->AddComponent<Remover>();
    r->bus = bus;
    r->victim = c;
    r->late = d;
    bus->RegisterListener(EventID::StarGame, a->Callback());
    // R sits between A and B, so its changes land mid-post, before C's turn. In the second post it
    // registers D once more, yet D appears once, because the new entry again waits for a later
    // post.
    bus->RegisterListener(EventID::StarGame, EventCallback::Bind(r, &Remover::Handle));
    bus->RegisterListener(EventID::StarGame, b->Callback());
    bus->RegisterListener(EventID::StarGame, c->Callback());
    Post();
    EXPECT_EQ(trace, (Trace{"A", "B"}));
    trace.clear();
    Post();
    EXPECT_EQ(trace, (Trace{"A", "B", "D"}));
}

// Listens while enabled, the way the game's panels do.
class ScopedListener : public engine::Component {
public:
    std::vector<std::string>* trace = nullptr;
    EventDispatcher* bus = nullptr;
    void Handle(engine::Component*, const EventParam&) { trace->push_back(name()); }

protected:
    void OnEnable() override {
        // Each enable makes a new registration, which puts the listener behind those already on
        // the bus.
        connection_ = EventConnection(bus, EventID::StarGame, EventCallback::Bind(this, &ScopedListener::Handle));
    }
    void OnDisable() override { connection_.Disconnect(); }

private:
    EventConnection connection_;
};

TEST_F(EventDispatcherTest, ScopedConnectionsLetGoOnDisableAndDestroy) {
    auto make = [&](const std::string& name) {
        auto* g = engine::GameObject::Create(name);
        // The object stays inactive while the component is added, so OnEnable runs only after bus
        // and trace are set. Otherwise it would connect to a null bus, which leaves the connection
        // unconnected.
        g->SetActive(false);
        auto* l = g->AddComponent<ScopedListener>();
        l->trace = &trace;
        l->bus = bus;
        g->SetActive(true);
        return l;
    };
    ScopedListener* a = make("A");
    ScopedListener* b = make("B");
    Post();
    EXPECT_EQ(trace, (Trace{"A", "B"}));

    trace.clear();
    // Disabling the component alone, with its object still active, is enough to disconnect.
    a->SetEnabled(false);
    Post();
    EXPECT_EQ(trace, (Trace{"B"}));
    trace.clear();
    a->SetEnabled(true);
    Post();
    EXPECT_EQ(trace, (Trace{"B", "A"})) << "back at the end, as a new registration";

    trace.clear();
    engine::GameObject::Destroy(b->gameObject());
    Step();
    Post();
    EXPECT_EQ(trace, (Trace{"A"}));

    // A connection outlives neither its scope nor a bus that is gone.
    trace.clear();
    BusListener* c = Make("C");
    {
        EventConnection scoped(bus, EventID::StarGame, c->Callback());
        // Moving hands the registration over, so just one of the two objects removes it at the end
        // of the block. C therefore hears the first post and not the second, giving A, C, A.
        EventConnection moved = std::move(scoped);
        EXPECT_FALSE(scoped.connected());
        EXPECT_TRUE(moved.connected());
        Post();
    }
    Post();
    EXPECT_EQ(trace, (Trace{"A", "C", "A"}));
    hellas::test::LogCapture log;
    EventConnection late(bus, EventID::TroopKill, c->Callback());
    engine::GameObject::Destroy(bus->gameObject());
    Step();
    late.Disconnect();
    EXPECT_FALSE(late.connected());
    EXPECT_TRUE(log.lines().empty());
    // A null bus is accepted and simply yields a connection that is not connected.
    EventConnection none(nullptr, EventID::StarGame, c->Callback());
    EXPECT_FALSE(none.connected());
}

TEST_F(EventDispatcherTest, DuplicatesAreCalledTwiceAndRemovedOneAtATime) {
    auto* a = Make("A");
    bus->RegisterListener(EventID::StarGame, a->Callback());
    bus->RegisterListener(EventID::StarGame, a->Callback());
    Post();
    EXPECT_EQ(trace, (Trace{"A", "A"}));
    trace.clear();
    // One removal takes out one of the two equal entries, so the next post still reaches A once.
    bus->RemoveListener(EventID::StarGame, a->Callback());
    Post();
    EXPECT_EQ(trace, (Trace{"A"}));
    // Another method of the same object is another callback.
    hellas::test::LogCapture log;
    // No entry matches, but the event still has a list, so nothing is logged. Removing from an
    // event without any list does warn, as the QuitGame case below shows.
    bus->RemoveListener(EventID::StarGame, a->OtherCallback());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(EventDispatcherTest, NestedPostsRunToCompletionFirst) {
    auto *a = Make("A"), *b = Make("B");
    a->nestedPosts = 1;
    bus->RegisterListener(EventID::StarGame, a->Callback());
    bus->RegisterListener(EventID::StarGame, b->Callback());
    // A receives 1 and posts 7 from inside its callback. That inner post reaches both A and B
    // before A continues, so B sees 7 before 1.
    bus->PostEvent(bus, EventID::StarGame, 1);
    EXPECT_EQ(trace, (Trace{"A:1", "A:7", "B:7", "A back", "B:1"}));
}

TEST_F(EventDispatcherTest, ThrowingCallbackIsLoggedAndTheRestStillRun) {
    auto *a = Make("A"), *b = Make("B");
    a->throwOnCall = true;
    bus->RegisterListener(EventID::StarGame, a->Callback());
    bus->RegisterListener(EventID::StarGame, b->Callback());
    hellas::test::LogCapture log;
    Post();
    EXPECT_EQ(trace, (Trace{"A", "B"}));
    // One failure gives two lines: a warning naming the event and the message, then the exception
    // itself.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].first, engine::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].second, "Error when PostEvent : StarGame, message : boom in A");
    EXPECT_EQ(log.lines()[1].first, engine::LogLevel::Exception);
    EXPECT_NE(log.lines()[1].second.find("boom in A"), std::string::npos);
}

// Each case runs under its own capture and must produce exactly one line. The cases share a bus,
// which reports an unheard event once, so the two that expect that message use different events.
TEST_F(EventDispatcherTest, MessagesForMissingListenersSendersAndCallbacks) {
    struct Case {
        std::function<void()> act;
        engine::LogLevel level;
        std::string text;
    };
    auto* a = Make("A");
    std::vector<Case> cases = {
        {[&] { Post(EventID::TimeScaleChange); }, engine::LogLevel::Info,
         "PostEvent, event : TimeScaleChange, no listener for this event"},
        {[&] { bus->PostEvent(nullptr, EventID::PanelOpen); }, engine::LogLevel::Error,
         "PostEvent, event PanelOpen, sender = null !!"},
        {[&] { bus->RegisterListener(EventID::PanelOpen, EventCallback()); }, engine::LogLevel::Error,
         "AddListener, event PanelOpen, callback = null !!"},
        {[&] { bus->RemoveListener(EventID::PanelOpen, EventCallback()); }, engine::LogLevel::Error,
         "RemoveListener, event PanelOpen, callback = null !!"},
        {[&] { bus->RemoveListener(EventID::QuitGame, a->Callback()); }, engine::LogLevel::Warning,
         "RemoveListener, event : QuitGame, no listener found"},
        // Removing the last callback drops the list.
        {[&] {
             bus->RegisterListener(EventID::RestartGame, a->Callback());
             bus->RemoveListener(EventID::RestartGame, a->Callback());
             Post(EventID::RestartGame);
         },
         engine::LogLevel::Info, "PostEvent, event : RestartGame, no listener for this event"},
    };
    for (const Case& c : cases) {
        hellas::test::LogCapture log;
        c.act();
        ASSERT_EQ(log.lines().size(), 1u) << c.text;
        EXPECT_EQ(log.lines()[0].first, c.level) << c.text;
        EXPECT_EQ(log.lines()[0].second, c.text);
    }
    EXPECT_TRUE(trace.empty());
}

// Money, population and panel events often have nobody listening; a balance sweep posts them
// hundreds of thousands of times.
TEST_F(EventDispatcherTest, AnUnheardEventIsSaidOncePerEventOnEachBus) {
    hellas::test::LogCapture log;
    for (int i = 0; i < 5; ++i) {
        Post(EventID::UpdateMoney);
        Post(EventID::PopulationChange);
    }
    // Five posts of each event leave one line each: the bus remembers per event what it has
    // already said.
    EXPECT_EQ(log.Count("PostEvent, event : UpdateMoney, no listener"), 1u);
    EXPECT_EQ(log.Count("PostEvent, event : PopulationChange, no listener"), 1u);
    // A listener that comes and goes does not make the event new again.
    auto* a = Make("A");
    bus->RegisterListener(EventID::UpdateMoney, a->Callback());
    Post(EventID::UpdateMoney);
    bus->RemoveListener(EventID::UpdateMoney, a->Callback());
    Post(EventID::UpdateMoney);
    EXPECT_EQ(log.Count("PostEvent, event : UpdateMoney, no listener"), 1u);
    EXPECT_EQ(trace, (Trace{"A"}));
    // The next scene's bus says it again.
    engine::GameObject::Destroy(bus->gameObject());
    Step();
    auto* next = engine::GameObject::Create("NextBus")->AddComponent<EventDispatcher>();
    next->PostEvent(next, EventID::UpdateMoney);
    // The capture spans both buses, so the count is one line from the old bus plus one from the
    // new.
    EXPECT_EQ(log.Count("PostEvent, event : UpdateMoney, no listener"), 2u);
}

// The switch silences errors too: the null sender, an error elsewhere, leaves no line here. The
// flag is static, so it is turned back on at the end.
TEST_F(EventDispatcherTest, SilentWhileLoggingIsOff) {
    Log::isShowLog = false;
    hellas::test::LogCapture log;
    Post(EventID::TimeScaleChange);
    bus->PostEvent(nullptr, EventID::PanelOpen);
    EXPECT_TRUE(log.lines().empty());
    Log::isShowLog = true;
}

TEST_F(EventDispatcherTest, ListenerDestroyedWithoutRemovingItselfIsDroppedNotCalled) {
    auto *a = Make("A"), *b = Make("B");
    bus->RegisterListener(EventID::StarGame, a->Callback());
    bus->RegisterListener(EventID::StarGame, b->Callback());
    engine::GameObject::Destroy(a->gameObject());
    Step();
    // This post meets A's dead entry, skips it and still calls B. Had the entry stayed, the list
    // would not be empty after B's removal and the final message would not appear.
    Post();
    EXPECT_EQ(trace, (Trace{"B"}));
    // Dropped: removing B now empties the list.
    bus->RemoveListener(EventID::StarGame, b->Callback());
    hellas::test::LogCapture log;
    Post();
    EXPECT_TRUE(log.Contains("PostEvent, event : StarGame, no listener for this event"));
}

TEST_F(EventDispatcherTest, BadgesAndExtensionPostOnTheScenesBus) {
    std::vector<BadgeData> seen;
    struct BadgeListener : engine::Component {
        std::vector<BadgeData>* seen;
        // The value form of any_cast throws unless the payload is exactly a BadgeData, so the
        // payload type is checked too.
        void Handle(engine::Component*, const EventParam& p) { seen->push_back(std::any_cast<BadgeData>(p)); }
    };
    auto* l = engine::GameObject::Create("L")->AddComponent<BadgeListener>();
    l->seen = &seen;
    bus->RegisterListener(EventID::UpdateBadge, EventCallback::Bind(l, &BadgeListener::Handle));
    // A bool becomes a count, true giving 1 and false 0, while an int such as 5 passes through
    // unchanged. No bus is passed in; the call finds it.
    EventDispatcher::UpdateBadge(l, BadgeType::Achievement, true);
    EventDispatcher::UpdateBadge(l, BadgeType::EventQuest, false);
    EventDispatcher::UpdateBadge(l, BadgeType::SevenDayReward, 5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Type, BadgeType::Achievement);
    EXPECT_EQ(seen[0].Number, 1);
    EXPECT_EQ(seen[1].Number, 0);
    EXPECT_EQ(seen[2].Number, 5);

    auto* a = Make("A");
    bus->RegisterListener(EventID::PopulationChange, a->Callback());
    EventDispatcherExtension::PostEvent(a, EventID::PopulationChange, 12);
    EXPECT_EQ(trace, (Trace{"A:12"}));
}

TEST_F(EventDispatcherTest, PostsWithoutABusAreSkipped) {
    // Removed at once, without a Step, so Instance() is already null on the next lines. The static
    // helpers must then return quietly instead of using a missing bus.
    engine::GameObject::DestroyImmediate(bus->gameObject());
    auto* a = Make("A");
    EXPECT_EQ(EventDispatcher::Instance(), nullptr);
    EventDispatcherExtension::PostEvent(a, EventID::StarGame);
    EventDispatcher::UpdateBadge(a, BadgeType::Achievement, true);
    EXPECT_TRUE(trace.empty());
}

}  // namespace
