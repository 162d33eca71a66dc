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
        child = GameObject::Create("Child", parent);
        child->transform().SetLocalPosition({1, 0, 0});
        other = GameObject::Create("Other");
        other->transform().SetPosition({0, 5, 0});
    }
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* other = nullptr;
};

TEST_F(TransformTest, SetParentKeepsTheWorldPlaceOrTheLocalOneAsAsked) {
    const Vector3 world = child->transform().position();
    ASSERT_TRUE(Near(world, {10, 0, -2})) << "turned +90 about y, local +x points along world -z";

    child->SetParent(other);
    EXPECT_EQ(child->parent(), other);
    EXPECT_TRUE(Near(child->transform().position(), world));
    EXPECT_TRUE(Near(child->transform().localPosition(), {10, -5, -2}));
    ASSERT_EQ(other->childCount(), 1u);
    EXPECT_EQ(parent->childCount(), 0u);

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
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr) << "a parent under its own child would make a loop";
    EXPECT_EQ(child->parent(), parent);

    other->SetActive(false);
    child->SetParent(other);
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
        Vector3 want;  // the child's world position afterwards, from (10, 0, -2)
    };
    const Case cases[] = {
        {"world axes", {0, 0, -1}, true, {10, 0, -3}},
        {"own axes: forward is turned with the parent", {0, 0, 1}, false, {11, 0, -2}},
        {"own axes ignore the parent's scale", {1, 0, 0}, false, {10, 0, -3}},
    };
    for (const Case& c : cases) {
        child->transform().SetLocalPosition({1, 0, 0});
        child->transform().SetLocalRotation(Quaternion::identity);
        child->transform().Translate(c.delta, c.worldSpace);
        EXPECT_TRUE(Near(child->transform().position(), c.want)) << c.what;
    }
}

TEST_F(TransformTest, LookAtTurnsTheForwardAxisToTheTargetInWorldSpace) {
    Transform& t = child->transform();
    const Vector3 from = t.position();
    for (const Vector3& target : {Vector3{10, 0, 5}, Vector3{0, 0, -2}, Vector3{13, 4, -2}}) {
        t.LookAt(target);
        EXPECT_TRUE(Near(t.forward(), (target - from).normalized())) << target.x << " " << target.z;
        EXPECT_TRUE(Near(t.position(), from)) << "turning does not move";
        EXPECT_GT(Vector3::Dot(t.up(), Vector3::up), 0.0f) << "up stays up";
    }
    const Quaternion before = t.rotation();
    t.LookAt(from);
    EXPECT_TRUE(Near(t.rotation() * Vector3::forward, before * Vector3::forward)) << "looking at itself keeps the rotation";
}

}  // namespace
