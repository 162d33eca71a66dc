/*
 * Checks how a transform's local and world values stay in step through re-parenting, moving,
 * turning, looking at a point and copying a tree. The fixture builds a turned and doubled parent
 * with one child, so a mix-up of local and world space shows up as clearly different numbers. Most
 * checks compare against hand-worked positions through Near, while the cache test recomputes world
 * values from the local ones and compares the two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

// The distance between the two points counts, not the gap on each axis, and a distance of exactly
// eps still passes. A NaN in either vector makes the comparison false, so it fails instead of
// slipping through.
testing::AssertionResult Near(const Vector3& got, const Vector3& want, float eps = 1e-4f) {
    if ((got - want).magnitude() <= eps) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x << ", "
                                       << want.y << ", " << want.z << ")";
}

class TransformTest : public hellas::test::EngineFixture {
protected:
    // A parent at (10, 0, 0), turned 90 degrees about y and scaled 2, with a child at local (1, 0, 0).
    void SetUp() override {
        EngineFixture::SetUp();
        parent = GameObject::Create("Parent");
        parent->transform().SetPosition({10, 0, 0});
        parent->transform().SetRotation(Quaternion::Euler({0, 90, 0}));
        parent->transform().SetLocalScale({2, 2, 2});
        // Scale 2 makes the child's local (1, 0, 0) into (2, 0, 0), the turn makes that (0, 0,
        // -2), and adding the parent's (10, 0, 0) gives the world place (10, 0, -2) that the tests
        // start from.
        child = GameObject::Create("Child", parent);
        child->transform().SetLocalPosition({1, 0, 0});
        other = GameObject::Create("Other");
        other->transform().SetPosition({0, 5, 0});
    }
    // Plain pointers that no test deletes through; a root object is held by a smart pointer in its
    // scene's roots list.
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* other = nullptr;
};

// By default SetParent keeps the world place and works out new local values; with false it keeps
// the local values and lets the object jump.
TEST_F(TransformTest, SetParentKeepsTheWorldPlaceOrTheLocalOneAsAsked) {
    const Vector3 world = child->transform().position();
    ASSERT_TRUE(Near(world, {10, 0, -2})) << "turned +90 about y, local +x points along world -z";

    child->SetParent(other);
    EXPECT_EQ(child->parent(), other);
    EXPECT_TRUE(Near(child->transform().position(), world));
    // other is neither turned nor scaled, so the local place is the world place minus its
    // position: (10, 0, -2) - (0, 5, 0).
    EXPECT_TRUE(Near(child->transform().localPosition(), {10, -5, -2}));
    ASSERT_EQ(other->childCount(), 1u);
    EXPECT_EQ(parent->childCount(), 0u);

    // The same local values now pass through the parent: scaled to (20, -10, -4), turned to (-4,
    // -10, -20), moved to (6, -10, -20). The next SetParent, to no parent at all, must keep that
    // point.
    child->SetParent(parent, false);
    EXPECT_TRUE(Near(child->transform().localPosition(), {10, -5, -2})) << "the local values are kept";
    EXPECT_TRUE(Near(child->transform().position(), parent->transform().TransformPoint({10, -5, -2})));

    child->SetParent(nullptr);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->transform().parent(), nullptr);
    EXPECT_EQ(child->scene(), parent->scene());
    const auto& roots = child->scene()->roots();
    EXPECT_EQ(roots.back().get(), child) << "a child set free becomes the last root of its scene";
    EXPECT_TRUE(Near(child->transform().position(), parent->transform().TransformPoint({10, -5, -2})));
}

TEST_F(TransformTest, SetParentRefusesACycleAndFollowsTheNewParentsActivity) {
    // The refused call leaves both links as they were. Were the loop allowed, a walk up the
    // parents such as the one in WalkedPosition would never end.
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr) << "a parent under its own child would make a loop";
    EXPECT_EQ(child->parent(), parent);

    other->SetActive(false);
    child->SetParent(other);
    // The child's own flag is not written when it moves under an inactive parent, which is why it
    // becomes active again by itself once it is back under an active one.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy()) << "under an inactive parent";
    child->SetParent(parent);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(TransformTest, TranslateMovesInLocalAxesOrInWorldAxes) {
    struct Case {
        const char* what;
        Vector3 delta;
        bool worldSpace;
        // Both own-axes rows use the parent's turn but not its scale: local forward (0, 0, 1)
        // becomes (1, 0, 0), a step of 1 and not 2.
        Vector3 want;  // the child's world position afterwards, from (10, 0, -2)
    };
    const Case cases[] = {
        {"world axes", {0, 0, -1}, true, {10, 0, -3}},
        {"own axes: forward is turned with the parent", {0, 0, 1}, false, {11, 0, -2}},
        {"own axes ignore the parent's scale", {1, 0, 0}, false, {10, 0, -3}},
    };
    for (const Case& c : cases) {
        // Puts the child back at its starting place, as the cases would otherwise add up.
        child->transform().SetLocalPosition({1, 0, 0});
        child->transform().SetLocalRotation(Quaternion::identity);
        child->transform().Translate(c.delta, c.worldSpace);
        EXPECT_TRUE(Near(child->transform().position(), c.want)) << c.what;
    }
}

TEST_F(TransformTest, LookAtTurnsTheForwardAxisToTheTargetInWorldSpace) {
    Transform& t = child->transform();
    const Vector3 from = t.position();
    // The targets lie ahead, to the side and above. For the last one the offset from (10, 0, -2)
    // is (3, 4, 0), so forward must be (0.6, 0.8, 0), which the parent's turn must not disturb.
    for (const Vector3& target : {Vector3{10, 0, 5}, Vector3{0, 0, -2}, Vector3{13, 4, -2}}) {
        t.LookAt(target);
        EXPECT_TRUE(Near(t.forward(), (target - from).normalized())) << target.x << " " << target.z;
        EXPECT_TRUE(Near(t.position(), from)) << "turning does not move";
        EXPECT_GT(Vector3::Dot(t.up(), Vector3::up), 0.0f) << "up stays up";
    }
    const Quaternion before = t.rotation();
    // The direction to its own position has length zero and cannot be normalized into a forward
    // axis, so the old rotation has to stay.
    t.LookAt(from);
    EXPECT_TRUE(Near(t.rotation() * Vector3::forward, before * Vector3::forward)) << "looking at itself keeps the rotation";
}

// The world values as a walk up the chain gives them, read straight from the local values.
Vector3 WalkedPosition(const GameObject* g) {
    Vector3 p = g->transform().localPosition();
    for (const GameObject* up = g->parent(); up; up = up->parent()) {
        const Transform& t = up->transform();
        // Each ancestor scales first, then turns, then adds its own position; another order gives
        // another point as soon as the scale is uneven or the position is not zero.
        p = t.localRotation() * Vector3::Scale(t.localScale(), p) + t.localPosition();
    }
    return p;
}

// Runs a list of changes on a chain of objects and after each one compares the world values the
// transforms report with values worked out anew. The rows build on each other: where the child
// hangs in one row depends on the rows before it, so their order matters.
TEST_F(TransformTest, CachedWorldValuesFollowEveryChangeAboveThem) {
    GameObject* leaf = GameObject::Create("Leaf", child);
    leaf->transform().SetLocalPosition({0, 1, 1});
    GameObject* otherChild = GameObject::Create("OtherChild", other);
    otherChild->transform().SetLocalScale({3, 1, 1});
    struct Row {
        const char* what;
        std::function<void()> change;
        // Whether the change must raise the leaf's changeCount. False covers both a write of the
        // value already there and a change to an object the leaf no longer hangs under.
        bool reachesTheLeaf = true;
    };
    // No row needs an expected position, since the loop derives it from the local values after the
    // change. The minus zero row expects a new count although -0.0f == 0.0f, so an ordinary float
    // comparison is not enough to detect a change.
    const Row rows[] = {
        {"nothing", [] {}, false},
        {"the parent is set where it stands", [&] { parent->transform().SetPosition(parent->transform().position()); }, false},
        {"the parent is set to its own turn and size",
         [&] {
             parent->transform().SetLocalRotation(parent->transform().localRotation());
             parent->transform().SetLocalScale(parent->transform().localScale());
         },
         false},
        {"the leaf's zero becomes minus zero", [&] { leaf->transform().SetLocalPosition({-0.0f, 1, 1}); }},
        {"the parent moves", [&] { parent->transform().SetPosition({-4, 2, 1}); }},
        {"the parent turns", [&] { parent->transform().Rotate({0, 0, 30}); }},
        {"the parent grows", [&] { parent->transform().SetLocalScale({1, 3, 1}); }},
        {"the middle one moves", [&] { child->transform().Translate({0, 0, 2}); }},
        {"the middle one moves to another parent, keeping its place", [&] { child->SetParent(otherChild); }},
        {"the old parent moves", [&] { parent->transform().SetPosition({50, 0, 0}); }, false},
        {"the new grandparent moves", [&] { other->transform().SetLocalPosition({1, 1, 1}); }},
        {"the middle one moves to another parent, keeping its local values", [&] { child->SetParent(parent, false); }},
        {"the middle one becomes a root", [&] { child->SetParent(nullptr, false); }},
        {"the leaf itself moves in world space", [&] { leaf->transform().SetPosition({7, 7, 7}); }},
    };
    for (const Row& r : rows) {
        leaf->transform().position();  // read first, so a stale cache would show
        const auto before = leaf->transform().changeCount();
        r.change();
        EXPECT_TRUE(Near(leaf->transform().position(), WalkedPosition(leaf))) << r.what;
        // Compared exactly and not through Near: the cached value and the parent's TransformPoint
        // must give the same floats.
        EXPECT_EQ(leaf->transform().position(), leaf->transform().parent()
                                                      ? leaf->transform().parent()->TransformPoint(leaf->transform().localPosition())
                                                      : leaf->transform().localPosition())
            << r.what << ": the cache holds exactly what a walk gives";
        const Quaternion walked = child->transform().parent() ? child->transform().parent()->rotation() * child->transform().localRotation()
                                                              : child->transform().localRotation();
        EXPECT_EQ(child->transform().rotation(), walked) << r.what;
        EXPECT_EQ(leaf->transform().changeCount() != before, r.reachesTheLeaf) << r.what << ": the count tells a reader";
    }
    // The last row put the leaf here while its parent was a root. The two scales below show that
    // children coming and going left the scales of other and otherChild alone.
    EXPECT_TRUE(Near(leaf->transform().position(), {7, 7, 7}));
    EXPECT_TRUE(Near(other->transform().lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(Near(otherChild->transform().lossyScale(), {3, 1, 1}));
}

TEST_F(TransformTest, ACopyOfATreeAndATemplateInstanceStartFromTheirOwnValues) {
    // Reading the position first gives the source a cached world value before it is copied. A copy
    // that took this value over would report (10, 0, -2); its own values give 2 * (1, 0, 0) = (2,
    // 0, 0).
    child->transform().position();
    GameObject* copy = GameObject::Instantiate(parent, Vector3{0, 0, 0}, Quaternion::identity);
    GameObject* copiedChild = copy->Find("Child");
    ASSERT_TRUE(copiedChild);
    EXPECT_TRUE(Near(copiedChild->transform().position(), {2, 0, 0}));
    EXPECT_TRUE(Near(child->transform().position(), {10, 0, -2}));
}

}  // namespace
