#pragma once
#include <array>
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

class Troop;

// Moves a troop model's shape parts with the clip it plays: legs stride while walking, the
// weapon arm winds up and swings through an attack, the body lies down on a fall or a death
// and rises on standing up. It reads the animator beside it; the joints are children by name
// ("Body", "Head", "LegL", "LegR", "ArmWeapon", "ArmShield"), each optional. Parts named
// "Team..." wear the colour of the troop's side.
class TroopPuppet : public engine::Component {
    HELLAS_COMPONENT(TroopPuppet)
public:
    static void Reflect(engine::TypeBuilder<TroopPuppet>& t);
    float strideDegrees = 30.0f;
    float swingDegrees = 110.0f;

    static engine::Color SideColor(int team);
    // Poses the joints for a state at a normalized time (exposed for tools and tests).
    void Pose(std::string_view state, float normalizedTime, bool loop);
    float BodyAngle() const { return bodyAngle; }
    float WeaponAngle() const { return weaponAngle; }

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    enum class Joint { Body, Head, LegL, LegR, ArmWeapon, ArmShield, Root, kCount };
    void Turn(Joint joint, const engine::Handle<engine::GameObject>& object, float degrees);
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::GameObject> body, head, legL, legR, armWeapon, armShield, root;
    float bodyAngle = 0.0f, weaponAngle = 0.0f;
    // The bits of each joint's last angle; a quiet NaN no pose gives, so the first pose turns all.
    static constexpr std::uint32_t kNotTurned = 0x7fc00001u;
    std::array<std::uint32_t, static_cast<std::size_t>(Joint::kCount)> turned = [] {
        std::array<std::uint32_t, static_cast<std::size_t>(Joint::kCount)> a{};
        a.fill(kNotTurned);
        return a;
    }();
};
