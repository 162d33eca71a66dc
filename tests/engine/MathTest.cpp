/*
 * Pins down the numeric rules of the math types: how ties round, what degenerate input such as a
 * zero vector gives, which way positive angles turn and in what order rotations combine. The axes
 * are left-handed with y up and z forward, and the expected signs depend on that. Rotations are
 * compared by their effect on the axes as well as by angle, because a quaternion and its negation
 * turn vectors alike. Comparisons take a tolerance where floating-point rounding is expected.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

using namespace engine;

namespace {

// The default tolerance suits vectors of about unit length, and callers loosen it for longer ones
// or for angles. A failure is reported at these lines, not at the caller's.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Same rotation, whichever of the two signs the quaternion carries.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tolDeg = 1e-2f) {
    // The angle is in degrees. Turning three axes as well means the check does not rest on Angle
    // alone.
    EXPECT_LT(Quaternion::Angle(a, b), tolDeg);
    for (const Vector3& v : {Vector3::forward, Vector3::up, Vector3::right}) ExpectNear(a * v, b * v, 1e-4f);
}

}  // namespace

TEST(Mathf, RoundingIsHalfToEven) {
    struct Case {
        double in;
        double out;
    };
    // Both 1.5 and 2.5 go to 2, where std::round would give 3 for the second. Values just off a
    // tie go to the nearest integer. At 1e15 a double can still hold the half, so that row is a
    // true tie and goes to the even 1e15.
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                          {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {1e15 + 0.5, 1e15}, {7, 7}};
    for (const Case& c : cases) EXPECT_EQ(Mathf::RoundHalfEven(c.in), c.out) << c.in;
    // float(5) / 2 and float(7) / 2 from the gold split.
    EXPECT_EQ(Mathf::RoundToInt(5.0f / 2.0f), 2);
    // 3.5 goes up to 4 because 4 is even, while 2.5 above goes down to 2.
    EXPECT_EQ(Mathf::RoundToInt(7.0f / 2.0f), 4);
    EXPECT_EQ(Mathf::RoundToInt(1000.0f / 3.0f), 333);
    // Converting NaN or an out-of-range value to int is undefined in C++, so these must be caught
    // before the cast. NaN gives 0 and the rest stop at the ends of the int range.
    EXPECT_EQ(Mathf::RoundToInt(std::nan("")), 0);
    EXPECT_EQ(Mathf::RoundToInt(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::RoundToInt(-1e20), std::numeric_limits<int>::min());
}

TEST(Mathf, ScalarHelpers) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-2, 0, 3), 0);
    // Lerp limits the factor to 1 and stops at 10. The unclamped form goes on to 0 + 10 * 1.5 =
    // 15.
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    // Equal ends would mean dividing by zero, and the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
    // The result wraps into the range from 0 up to the length: -0.5 + 2 = 1.5. A bare fmod would
    // keep the minus sign.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5f, 2.0f), 1.5f);
    // The value climbs to 2 and then comes back, so 3 lands at 2 - 1 = 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    // The sum rounds to the next float above 1, the smallest difference there is at that point.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(Vector, NormalisingZeroOrTinyGivesZero) {
    // The lengths are 0, 1e-7 and about 3.2e-6. All fall under the cutoff, so no direction is made
    // out of rounding noise.
    for (const Vector3& v : {Vector3::zero, Vector3(1e-7f, 0, 0), Vector3(0, -3e-6f, 1e-6f)}) {
        const Vector3 n = v.normalized();
        EXPECT_EQ(n, Vector3::zero);
    }
    EXPECT_EQ(Vector2(0, 0).normalized(), Vector2::zero);
    // The length is 5, which gives 3/5 and 4/5.
    ExpectNear(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
    EXPECT_FLOAT_EQ(Vector3(3, 0, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vector3(3, 0, 4).sqrMagnitude(), 25.0f);
}

TEST(Vector, Vector3Helpers) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3(2, 4, 6), 2.0f), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3(2, 4, 6), 0.5f), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));

    // Moves at most the step and never past the target.
    ExpectNear(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(1, 0, 0), 3.0f), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::one, Vector3::one, 1.0f), Vector3::one);

    EXPECT_FLOAT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2.0f).magnitude(), 2.0f);
    // A vector already shorter than the limit comes back as it is and is not stretched.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2.0f), Vector3(0, 1, 0));

    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f, 1e-4f);
    // A zero vector has no direction, so the angle is defined as 0 instead of coming out as NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0f);
    // The cosine of so small an angle rounds to 1 in float, and an arc cosine of that would give
    // 0. The tolerance is tight enough to reject 0.
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 0, 0), Vector3(1, 1e-4f, 0)), 0.0057f, 1e-3f);

    // Turning forward to right is clockwise seen from above, positive about +y.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-4f);
    // Looking along the opposite axis flips the sign.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::down), 90.0f, 1e-4f);

    // The normal is not of unit length, so the projection must divide by its square: 10 / 25 * 5 =
    // 2 is taken from y. A zero normal would divide by zero there and leaves the vector unchanged.
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 2, 3), Vector3(0, 5, 0)), Vector3(1, 0, 3));
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 2, 3), Vector3::zero), Vector3(1, 2, 3));
}

TEST(Vector, Vector2Helpers) {
    EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    // In two dimensions counterclockwise is positive, so swapping the arguments changes the sign.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(0, 10), 4.0f), Vector2(0, 4));
    EXPECT_FLOAT_EQ(Vector2::ClampMagnitude(Vector2(3, 4), 1.0f).magnitude(), 1.0f);
    EXPECT_EQ(Vector2::Lerp(Vector2::zero, Vector2::one, -1.0f), Vector2::zero);
    EXPECT_EQ(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
}

TEST(Quaternion, EulerFollowsYUpLeftHandedAxes) {
    // Each case turns about a single axis, so a swapped argument or a flipped sign shows up
    // directly. A positive pitch looks down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
    ExpectNear(Quaternion::Euler(0, 0, 0) * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const float angles[][3] = {{30, 45, 60}, {-20, 170, 5}, {80, -33, 120}, {10, 0, -90}};
    for (const auto& a : angles) {
        // The rightmost factor acts first, which puts z first and y last. The array holds x, y, z,
        // hence the indices 1, 0, 2.
        const Quaternion composed =
            Quaternion::AngleAxis(a[1], Vector3::up) * Quaternion::AngleAxis(a[0], Vector3::right) *
            Quaternion::AngleAxis(a[2], Vector3::forward);
        ExpectSameRotation(Quaternion::Euler(a[0], a[1], a[2]), composed);
    }
}

TEST(Quaternion, EulerAnglesReadBack) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Angles read back in the range from 0 up to 360, so -30 becomes 330 and 370 becomes 10. The
    // pitches stay within 90 degrees of level, because beyond that the same rotation has a second
    // set of angles.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{0, 370, 0}, {0, 10, 0}},
        {{10, 200, 350}, {10, 200, 350}},
    };
    for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 1e-2f);
    // At a pitch of 90 only the rotation itself is defined, not the split between y and z.
    const Quaternion locked = Quaternion::Euler(90, 30, 20);
    // The angles may differ from 90, 30, 20, so they are turned back into a rotation and that is
    // compared, with a looser tolerance.
    ExpectSameRotation(Quaternion::Euler(locked.eulerAngles()), locked, 0.05f);
    for (float v : {locked.eulerAngles().x, locked.eulerAngles().y, locked.eulerAngles().z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
}

TEST(Quaternion, LookRotation) {
    // None but the first two have unit length, and the last points almost straight back.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}, {0.001f, 0, -5}};
    for (const Vector3& d : dirs) {
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward, d.normalized(), 1e-5f);
        // The rotated up stays in the vertical plane through the forward direction.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0f, 1e-5f);
        // A level right axis alone would also allow an upside-down result. This rules it out.
        EXPECT_GT((q * Vector3::up).y, 0.0f);
    }
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // Up parallel to forward still gives a valid rotation onto forward.
    const Quaternion straightUp = Quaternion::LookRotation(Vector3::up, Vector3::up);
    ExpectNear(straightUp * Vector3::forward, Vector3::up);
    EXPECT_FALSE(std::isnan(straightUp.w));
    // The given up is perpendicular to forward, so the rotated up can land on it exactly.
    ExpectNear(Quaternion::LookRotation(Vector3::forward, Vector3::right) * Vector3::up, Vector3::right);
}

TEST(Quaternion, SlerpLerpAndInverse) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 110, 0);
    // Halfway between 10 and 110 degrees is 60. Factors outside 0 to 1 stop at the nearer end.
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 60, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    ExpectSameRotation(Quaternion::Lerp(a, b, 7.0f), b);
    // The same orientation with the opposite sign must not take the long way round.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 60, 0));
    // At the midpoint a normalised blend of the components meets Slerp by symmetry. At other
    // factors the two may differ.
    ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 60, 0), 0.5f);
    // Between equal ends the sine of the angle is zero, and the usual Slerp formula would divide
    // by it.
    ExpectSameRotation(Quaternion::Slerp(a, a, 0.3f), a);

    EXPECT_NEAR(Quaternion::Angle(a, b), 100.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, negB), 100.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(a, a), 0.0f);

    const Quaternion q = Quaternion::Euler(20, -70, 135);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-4f);
    // Composition applies the right-hand rotation first.
    ExpectNear((Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)) * Vector3::forward, Vector3::down);
    // The yaw comes first and takes forward to right. The pitch turns about that same axis and
    // leaves it there.
    ExpectNear((Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0)) * Vector3::forward, Vector3::right);

    // A zero axis defines no rotation, while a longer axis, as below, counts only for its
    // direction.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
    ExpectSameRotation(Quaternion::AngleAxis(90, Vector3(0, 5, 0)), Quaternion::Euler(0, 90, 0));
}

TEST(Color, FromHex) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // The hash is optional and the case of the digits does not matter. Six digits mean full alpha
    // and eight end with it, so 80 is 128 / 255. Short forms and odd lengths are refused, not
    // padded.
    const Case cases[] = {
        {"#ff00ff", Color(1, 0, 1, 1)},
        {"FF000080", Color(1, 0, 0, 128.0f / 255.0f)},
        {"#00000000", Color(0, 0, 0, 0)},
        {"#fff", std::nullopt},
        {"#gg0000", std::nullopt},
        {"", std::nullopt},
        {"#ff00ff0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Color::FromHex(c.text), c.expected) << c.text;
    // The factor is limited to 1 here too. In the next check alpha stays 1 because both ends are
    // opaque.
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
}
