/*
 * Runs a harvest loop whose state is the amount in HoldingFoods: at zero the hunter seeks and
 * works a deer, above zero it heads for its castle. DoUpdate handles delivery and the look of the
 * load after the base update, whichever behaviour is active, while DoDefenceBehaviour only steers.
 * The meat object, the carry clips and the transporting flag are changed together in
 * SetTransportState.
 */
#include "game/units/TroopHunter.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HumanBones.h"
#include "game/units/Castle.h"
#include "game/units/DeadDeer.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(TroopHunter, Troop)

void TroopHunter::Reflect(engine::TypeBuilder<TroopHunter>& t) {
    t.Field("clipTransportMeat", &TroopHunter::clipTransportMeat)
        .Field("clipIdleWithMeat", &TroopHunter::clipIdleWithMeat)
        .Field("meatPiece", &TroopHunter::meatPiece)
        .Field("meatOffsetPos", &TroopHunter::meatOffsetPos)
        .Field("meatOffsetRot", &TroopHunter::meatOffsetRot);
}

namespace {
// Searches depth first, so a match deep under the first child is found before a later sibling. The
// root's own name is not tested, and null means no match.
engine::GameObject* FindDescendant(const engine::GameObject* root, std::string_view name) {
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        engine::GameObject* child = root->GetChild(i);
        if (child->name() == name) return child;
        if (engine::GameObject* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void TroopHunter::Awake() {
    Troop::Awake();
    if (engine::Animator* a = GetAnimator()) {
        lHand.Reset(a->GetBoneTransform(engine::HumanBodyBones::LeftHand));
        rHand.Reset(a->GetBoneTransform(engine::HumanBodyBones::RightHand));
    }
    // A piece set by the template wins over the search by name.
    if (!meatPiece.Get()) meatPiece.Reset(FindDescendant(gameObject(), MeatPieceName));
    // Hidden from the first frame, even when the template shows it.
    SetTransportState(false);
}

void TroopHunter::OnDisable() {
    Troop::OnDisable();
    SetTransportState(false);
    // A load carried by a hunter that leaves the field is lost.
    HoldingFoods = 0.0f;
}

// An inactive castle counts as none, but a fallen one that is still active is returned, so callers
// that need a living castle test IsAlive themselves.
Castle* TroopHunter::HomeCastle() {
    Castle* c = MainCastle();
    return c && c->gameObject()->activeInHierarchy() ? c : nullptr;
}

float TroopHunter::CalculateCurrentMoveSpeed() {
    // The movementSpeed field keeps the speed before halving.
    const float speed = DynamicUnit::CalculateCurrentMoveSpeed();
    // Derived anew on each call, so the penalty ends with the load: a speed of 4 becomes 2 while
    // carrying.
    return HoldingFoods > 0.0f ? speed * 0.5f : speed;
}

void TroopHunter::DoDefenceBehaviour(float dt) {
    // Only a deer is worth walking to: a target left from another behaviour is replaced.
    auto* deer = dynamic_cast<DeadDeer*>(OnWorkingTarget());
    if (!deer) {
        Unit* found = UnitSearches::FindDeadDeer(this, 0.0f);
        // A deer found here is only stored; walking to it starts at the next call.
        SetOnWorkingTarget(found);
        // With no deer left on the field a loaded hunter still goes home.
        if (found || HoldingFoods <= 0.0f) return;
    }
    // The block above lets a missing deer through only when the hunter is loaded, so deer can be
    // used without a null test in this branch.
    if (HoldingFoods <= 0.0f) {
        if (MoveToPosition(deer->Position(), deer->ColliderRadius())) CastSpell(0);
        return;
    }
    Castle* castle = HomeCastle();
    if (castle && castle->IsAlive()) {
        MoveToPosition(castle->Position(), castle->ColliderRadius() + ColliderRadius());
        return;
    }
    // Without a living castle the loaded hunter fights only if the nearest enemy is also its last
    // attacker; otherwise it roams around its spot.
    Unit* enemy = NearestEnemyInSightRange();
    if (enemy && enemy == LastAttackerEnemy()) DoAttackNearestEnemy(dt);
    else MoveWandering(dt, Position(), runtimeBattleStats.sightRange);
}

void TroopHunter::OnEnteredSafeCastle() {
    if (HoldingFoods <= 0.0f) return;
    if (Castle* castle = HomeCastle()) castle->TakeManufacturedFood(this);
}

void TroopHunter::DeliverIfInReach() {
    // A dead hunter's load is lost, even where it fell beside the castle.
    if (HoldingFoods <= 0.0f || !IsAlive()) return;
    Castle* castle = HomeCastle();
    if (!castle || !castle->IsAlive()) return;
    // With radii of 3.0 and 0.5 the load is handed in at 3.75 or nearer.
    const float reach = castle->ColliderRadius() + ColliderRadius() + DeliveryReach;
    if (engine::Vector3::Distance(Position(), castle->Position()) <= reach) castle->TakeManufacturedFood(this);
}

void TroopHunter::SetTransportState(bool carrying) {
    engine::GameObject* meat = meatPiece.Get();
    // The object's real state is trusted over the flag, so a piece shown by the template is hidden
    // by the first call. When nothing changes, the early return leaves the clips untouched.
    const bool shown = meat ? meat->activeSelf() : transporting;
    if (carrying == shown) return;
    if (meat) meat->SetActive(carrying);
    transporting = carrying;
    if (const auto& table = AnimatorOverride()) {
        // A template without carry clips keeps its ordinary ones.
        table->SetClip("Walk", carrying && clipTransportMeat ? clipTransportMeat : animationSet.clipWalk);
        table->SetClip("Idle", carrying && clipIdleWithMeat ? clipIdleWithMeat : animationSet.clipIdle);
    }
}

void TroopHunter::FollowHands(float dt) {
    engine::GameObject* meat = meatPiece.Get();
    engine::GameObject* l = lHand.Get();
    engine::GameObject* r = rHand.Get();
    if (!meat || !l || !r) return;
    const engine::Vector3 lp = l->transform().position();
    const engine::Vector3 rp = r->transform().position();
    const engine::Vector3 across = lp - rp;
    // Hands at the same point give no direction to look along, so the body's rotation stands in.
    const engine::Quaternion hands =
        across.sqrMagnitude() > 0.0f ? engine::Quaternion::LookRotation(across) : transform().rotation();
    const engine::Vector3 targetPos = (lp + rp) * 0.5f + hands * meatOffsetPos;
    const engine::Quaternion targetRot = hands * engine::Quaternion::Euler(meatOffsetRot);
    engine::Transform& m = meat->transform();
    // Moves a share of the remaining gap: a frame of 0.02 s covers a fifth of it, which makes the
    // meat lag behind the hands.
    m.SetPositionAndRotation(engine::Vector3::Lerp(m.position(), targetPos, dt * MeatFollowRate),
                             engine::Quaternion::Lerp(m.rotation(), targetRot, dt * MeatFollowRate));
}

void TroopHunter::DoUpdate(float dt) {
    Troop::DoUpdate(dt);
    if (!gameObject()->activeInHierarchy()) return;
    // Delivery comes before the look is updated, so a load changed by the hand-over shows in the
    // same frame. The meat is hidden during attacks and skills.
    DeliverIfInReach();
    SetTransportState(HoldingFoods > 0.0f && CurrentState != TroopState::Attack && CurrentState != TroopState::Skill);
    if (engine::GameObject* meat = meatPiece.Get(); meat && meat->activeInHierarchy()) FollowHands(dt);
}
