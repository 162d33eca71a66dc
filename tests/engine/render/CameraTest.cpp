/*
 * Checks that a camera's conversions between world, viewport and screen points agree with each
 * other, with the rays cast through those points and with physics raycasts. Points go from the
 * world to the viewport or screen and back, with the viewport z carrying the depth that the way
 * back needs. The last tests cover what counts as visible and which camera is the main one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public hellas::test::EngineFixture {
protected:
    // Sets both the orthographic size and the field of view, whichever projection is in use. The
    // camera belongs to its new game object, and each call adds one more to the scene, so a test
    // that makes several in turn has to destroy the earlier ones.
    Camera* MakeCamera(Vector3 pos, Vector3 euler, bool ortho, float fov = 60.0f) {
        auto* go = GameObject::Create("Main Camera");
        go->transform().SetLocalPosition(pos);
        go->transform().SetEulerAngles(euler);
        auto* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        c->orthographicSize = 6.0f;
        c->fieldOfView = fov;
        return c;
    }
};

// Removes the part of d that runs along the ray and measures the rest, which is right only for a
// direction of length 1. From origin 0 along +z, the point (3, 0, 5) leaves (3, 0, 0), so 3.
// Points behind the origin measure the same as those ahead.
float DistanceToRay(const Ray& r, const Vector3& p) {
    Vector3 d = p - r.origin;
    return (d - r.direction * Vector3::Dot(d, r.direction)).magnitude();
}

void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, WorldViewportAndRayRoundTrips) {
    struct Case {
        const char* what;
        Vector3 pos, euler;
        bool ortho;
        float fov;
    };
    // the battle camera looks at the field from the side, pitched down a little
    const Case cases[] = {
        {"side view, pitched", {10, 8, -20}, {15, 0, 0}, false, 40},
        {"turned and rolled", {-3, 2, 5}, {5, 120, 10}, false, 75},
        {"wide field of view", {0, 1, -2}, {0, 0, 0}, false, 120},
        {"orthographic overlay stage", {0, 0, -10}, {0, 0, 0}, true, 60},
    };
    // Points outside the picture must convert too: on a 16:9 screen the orthographic camera
    // reaches about 10.7 to each side, so x = 12.5 lies beyond its edge.
    const Vector3 points[] = {{10, 0, 0}, {12.5f, 1.5f, 3}, {7, -1, -4}, {0, 2, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* cam = MakeCamera(c.pos, c.euler, c.ortho, c.fov);
        for (const Vector3& p : points) {
            Vector3 v = cam->WorldToViewportPoint(p);
            if (v.z <= cam->nearClipPlane) continue;  // behind: no ray from the camera reaches it
            ExpectNear(cam->ViewportToWorldPoint(v), p, 1e-3f);
            Ray ray = cam->ViewportPointToRay(v);
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-4f);
            EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
            EXPECT_GT(Vector3::Dot(p - ray.origin, ray.direction), 0.0f) << "the point lies ahead of the ray";
            Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR(s.x, v.x * Screen::width(), 1e-2f);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
            EXPECT_LT(DistanceToRay(cam->ScreenPointToRay(s), p), 2e-3f);
        }
        // Destroyed at once, so the next case does not share the scene with this camera.
        GameObject::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ViewportRayHitsTheColliderSeenThere) {
    Camera* cam = MakeCamera({0, 5, -15}, {20, 0, 0}, false);
    auto* unit = GameObject::Create("Hunter");
    unit->transform().SetLocalPosition({3, 0.5f, 2});
    // The unit is about 17.5 deep in the view, where a 16:9 picture spans roughly 36 units, so the
    // 0.2 shift used below moves the ray some 7 units aside, far past this radius.
    unit->AddComponent<SphereCollider>()->radius = 0.5f;
    Vector3 v = cam->WorldToViewportPoint(unit->transform().position());
    ASSERT_TRUE(cam->CanSee(unit->transform().position()));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ViewportPointToRay(v), hit));
    EXPECT_EQ(hit.gameObject(), unit);
    // a point beside it misses
    EXPECT_FALSE(Physics::Raycast(cam->ViewportPointToRay({v.x + 0.2f, v.y, 0}), hit));
}

TEST_F(CameraTest, PerspectiveMatchesTheFieldOfView) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 90);
    // at distance d a 90 degree view reaches d up and d * aspect across
    float aspect = cam->aspect();
    // The viewport runs from 0 to 1 with the centre at 0.5, so the top edge is y = 1 and the left
    // edge x = 0, while z stays the distance of 4.
    ExpectNear(cam->WorldToViewportPoint({0, 4, 4}), {0.5f, 1.0f, 4}, 1e-5f);
    ExpectNear(cam->WorldToViewportPoint({-4 * aspect, 0, 4}), {0.0f, 0.5f, 4}, 1e-5f);
    // narrowing the view enlarges what it sees
    cam->fieldOfView = 45;
    EXPECT_GT(cam->WorldToViewportPoint({0, 1, 4}).y, 0.6f);
}

TEST_F(CameraTest, CanSeeOnlyWhatIsInFrontAndInside) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 60);
    struct Case {
        Vector3 p;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 5}, true},
        {{0, 0, -5}, false},   // behind: its viewport x and y would look inside
        {{0, 0, 0}, false},    // on the camera itself
        {{100, 0, 5}, false},
        {{0, -100, 5}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(cam->CanSee(c.p), c.seen) << c.p.x << "," << c.p.y << "," << c.p.z;
    // The negative z is what tells a point behind the camera from one in front.
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, MainIsTheLowestDepthScreenCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    a->depth = 1;
    b->depth = -1;
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    // A camera drawing into a texture no longer counts for main and takes its pixel size from the
    // texture, but it stays in allCameras. The disabled b is not listed there, which leaves one.
    a->targetTexture = RenderTexture::Create(8, 8);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(a->pixelWidth(), 8);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
