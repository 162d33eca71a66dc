/*
 * Turns death events into a quest count that starts again at zero with each battle. Both kill
 * events end in HandleTroopDead, where a flag tells which of the two is being served. It drops
 * deaths that are not the enemy team's, then lets the game mode and the quest's target and source
 * decide whether to add one.
 */
#include "game/quests/KillQuest.h"

#include "game/battle/BattlefieldController.h"
#include "game/frame/ConfigConstants.h"
#include "game/quests/QuestDescription.h"
#include "game/units/Troop.h"

namespace {

// The god whose death an Olympus kill quest of this target counts.
UnitType CountedGod(QuestTargetType target) {
    switch (target) {
        case QuestTargetType::Hermes: return UnitType::Hermes;
        case QuestTargetType::Achilles: return UnitType::Achilles;
        case QuestTargetType::Zeus: return UnitType::Zeus;
        default: return UnitType::None;
    }
}

}  // namespace

void KillQuest::Init() {
    Listen(EventID::StarGame, &KillQuest::HandleStartGame);
    Listen(EventID::TroopSelectedKill, &KillQuest::HandleTroopSelectedKill);
    Listen(EventID::TroopKill, &KillQuest::HandleTroopKill);
}

std::string KillQuest::GetDescription() const { return QuestDescription::Get(AchievementData()); }

void KillQuest::HandleStartGame(engine::Component*, const EventParam&) { SetCount(0); }

void KillQuest::HandleTroopKill(engine::Component* sender, const EventParam& param) {
    HandleTroopDead(sender, param, false);
}

void KillQuest::HandleTroopSelectedKill(engine::Component* sender, const EventParam& param) {
    HandleTroopDead(sender, param, true);
}

void KillQuest::HandleTroopDead(engine::Component* sender, const EventParam& param, bool steeredPost) {
    auto* victim = dynamic_cast<Troop*>(sender);
    // The sender is the victim, and the controller's instance is checked before its static mode is
    // read below.
    if (!victim || victim->TeamIndex() != ConfigConstants::TeamIndexEnemy || !BattlefieldController::Instance()) return;
    const GameModeType mode = BattlefieldController::GameModeType();
    // Hell and Olympus count every death by its own post, so the steered troop's second post of
    // the same death adds nothing there; a campaign kill counts only through the steered post.
    if (mode != GameModeType::Campaign && steeredPost) return;

    const QuestTargetType target = TargetType();
    if (target == QuestTargetType::Enemy) {
        if (mode == GameModeType::Hell) {
            if (SourceTargetType() == QuestTargetType::HellMode) AddOne();
            return;
        }
        if (mode != GameModeType::Campaign) return;
        // The pointer form of any_cast gives null instead of throwing, so a post that carries no
        // Troop* ends here, as does one with a null killer.
        Troop* const* killer = std::any_cast<Troop*>(&param);
        if (!killer || !*killer) return;
        const UnitType kind = (*killer)->GetUnitType();
        if (kind < UnitType::Hunter || kind > UnitType::Cyclops) return;
        // Source numbers run one above unit numbers: a killer of kind number 2 counts only for
        // source number 3.
        if (static_cast<std::int32_t>(SourceTargetType()) == static_cast<std::int32_t>(kind) + 1) AddOne();
        return;
    }
    const UnitType god = CountedGod(target);
    // None is ruled out first, since a target that is no god maps to None and must not match a
    // victim of that type.
    if (god != UnitType::None && mode == GameModeType::Olympus && victim->GetUnitType() == god) AddOne();
}
