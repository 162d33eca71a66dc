#include "game/units/TroopPuppet.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/ModelRenderer.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(TroopPuppet, engine::Component)

void TroopPuppet::Reflect(engine::TypeBuilder<TroopPuppet>& t) {
    t.Field("strideDegrees", &TroopPuppet::strideDegrees).Field("swingDegrees", &TroopPuppet::swingDegrees);
}

engine::Color TroopPuppet::SideColor(int team) {
    if (team == 1) return {0.2f, 0.45f, 0.95f, 1.0f};
    if (team == 2) return {0.9f, 0.2f, 0.15f, 1.0f};
    return {0.6f, 0.6f, 0.6f, 1.0f};
}

void TroopPuppet::Awake() {
    animator.Reset(GetComponent<engine::Animator>());
    engine::GameObject* go = gameObject();
    root.Reset(go->Find("Body") ? go : nullptr);
    body.Reset(go->Find("Body"));
    head.Reset(go->Find("Body/Head"));
    legL.Reset(go->Find("LegL"));
    legR.Reset(go->Find("LegR"));
    armWeapon.Reset(go->Find("Body/ArmWeapon"));
    armShield.Reset(go->Find("Body/ArmShield"));
    turned.fill(kNotTurned);  // new joints: the first pose turns every one
}

void TroopPuppet::OnEnable() {
    // The side is set before the troop is activated.
    const Troop* troop = GetComponentInParent<Troop>();
    const engine::Color c = SideColor(troop ? troop->TeamIndex() : 0);
    for (engine::MeshPart* p : gameObject()->GetComponentsInChildren<engine::MeshPart>(true))
        if (p->gameObject()->name().rfind("Team", 0) == 0) p->material()->color = c;
}

// A joint keeps the angle it was last given: most of a pose repeats the last frame's (a
// walker's head and shield, everyone's root), and an unchanged joint is neither turned again
// nor even looked up (each joint is an object of its own, far from the others in memory). The
// angle is compared bit for bit, so a skipped turn would have set the very same rotation.
void TroopPuppet::Turn(Joint joint, const engine::Handle<engine::GameObject>& object, float degrees) {
    std::uint32_t& last = turned[static_cast<std::size_t>(joint)];
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(degrees);
    if (last == bits) return;
    last = bits;
    if (engine::GameObject* o = object.Get()) o->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees));
}

void TroopPuppet::LateUpdate() {
    engine::Animator* a = animator.Get();
    if (!a || !a->runtimeAnimatorController()) return;
    const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    Pose(info.name, info.normalizedTime, info.loop);
}

void TroopPuppet::Pose(std::string_view state, float nt, bool loop) {
    const float t = loop ? nt - std::floor(nt) : std::clamp(nt, 0.0f, 1.0f);
    const float wave = std::sin(2.0f * engine::Mathf::PI * t);
    float legs = 0.0f, weapon = 0.0f, shield = 0.0f, lean = 0.0f, lie = 0.0f, nod = 0.0f;
    if (state == "WalkOrRun" || state == "WalkInjured") {
        legs = strideDegrees * wave;
        weapon = -0.3f * strideDegrees * wave;
        lean = state == "WalkInjured" ? -12.0f : -6.0f;
    } else if (state == "Attack1" || state == "Attack2" || state == "Critical" || state.rfind("Ability", 0) == 0) {
        // Wind up behind the head, strike forward and down, come back to guard.
        const float big = state == "Critical" ? 1.3f : 1.0f;
        if (t < 0.4f) weapon = swingDegrees * big * (t / 0.4f);
        else if (t < 0.55f) weapon = swingDegrees * big * (1.0f - 2.0f * (t - 0.4f) / 0.15f);
        else weapon = -swingDegrees * big * (1.0f - (t - 0.55f) / 0.45f);
        lean = -10.0f * std::sin(engine::Mathf::PI * t);
        shield = 20.0f * std::sin(engine::Mathf::PI * t);
    } else if (state == "Hit") {
        lean = 18.0f * std::sin(engine::Mathf::PI * t);
    } else if (state == "Death" || state == "Knockdown") {
        lie = 90.0f * std::min(1.0f, t / 0.4f);
    } else if (state == "Standup") {
        lie = 90.0f * (1.0f - std::min(1.0f, t / 0.6f));
    } else if (state == "Stunned") {
        nod = 15.0f * wave;
        lean = 6.0f * wave;
    } else {
        nod = 3.0f * wave;
    }
    bodyAngle = lean + lie;
    weaponAngle = weapon;
    Turn(Joint::Body, body, lean);
    Turn(Joint::Head, head, nod);
    Turn(Joint::LegL, legL, legs);
    Turn(Joint::LegR, legR, -legs);
    Turn(Joint::ArmWeapon, armWeapon, weapon);
    Turn(Joint::ArmShield, armShield, shield);
    // Lying down turns the whole model about its feet, backwards.
    std::uint32_t& lastLie = turned[static_cast<std::size_t>(Joint::Root)];
    if (const std::uint32_t bits = std::bit_cast<std::uint32_t>(lie); bits != lastLie) {
        lastLie = bits;
        if (engine::GameObject* r = root.Get())
            r->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, -90.0f, lie));
    }
}
