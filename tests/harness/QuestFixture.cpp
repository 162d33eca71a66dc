/*
 * Gives quest tests a small battle and the means to feed quests with events. Start ties a quest to
 * its item in the saved record and sets it listening; the other helpers then spawn troops or post
 * on the bus, and the quest's progress follows from that. The chosen mode, difficulty and stage
 * are static values of BattlefieldController, shared by the whole process, not by this fixture.
 * Helpers that end a battle first store the result on the controller, where there is one to store,
 * and then post, so a listener can read it during the event.
 */
#include "harness/QuestFixture.h"

#include "game/battle/BattlefieldController.h"
#include "game/data/AutoSaveData.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/GameSetup.h"
#include "game/quests/QuestManager.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopHunter.h"

namespace hellas::test {

namespace {

// The names must match those given in AddUnitTemplates, or Build would ask for a template that was
// not made there. Any kind outside the six falls back to BareUnit.
const char* TemplateOf(UnitType kind) {
    switch (kind) {
        case UnitType::Hunter: return "Hunter";
        case UnitType::SwordMan: return "SwordMan";
        case UnitType::Bowman: return "Bowman";
        case UnitType::Hoplite: return "Hoplite";
        case UnitType::Priest: return "Priest";
        case UnitType::Cyclops: return "Cyclops";
        default: return "BareUnit";
    }
}

}  // namespace

void QuestFixture::SetUp() {
    BattleFixture::SetUp();
    // A record still loaded from before is dropped, so the quests do not count on top of it.
    DataUtility::Unload();
    battle = AddBattlefield();
    playerCastle = AddCastle(1, 1000, {-40, 0, 0});
    playerSide->SetMainCastle(playerCastle);
    saves = engine::GameObject::Create("AutoSaveData")->AddComponent<AutoSaveData>();
    GameSetup::IsInBattle = true;
}

void QuestFixture::TearDown() {
    // Nothing to write at the end: the record goes with the test.
    if (saves) saves->ClearStack();
    DataUtility::Unload();
    BattleFixture::TearDown();
}

void QuestFixture::AddUnitTemplates(engine::GameObject* pool) {
    BattleFixture::AddUnitTemplates(pool);
    // The hunter needs its own class; the other five kinds are plain Troop objects told apart by
    // template name and unit type.
    MakeKindTemplate<TroopHunter>(pool, "Hunter");
    for (const char* name : {"SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops"}) MakeKindTemplate<Troop>(pool, name);
}

AchievementInfo QuestFixture::Definition(std::int32_t id, QuestType type, QuestTargetType target,
                                         QuestTargetType source, std::int32_t sourceValue, std::int32_t count) {
    AchievementInfo info;
    info.id = id;
    // The text follows the id, so id 7 gives ACH_TEST_7 and definitions with different ids stay
    // distinct.
    info.identifier = "ACH_TEST_" + std::to_string(id);
    info.name = "ACH_TEST_NAME";
    info.description = "ACH_TEST_DESC";
    info.rewards.items.push_back(BaseItem(0, 100, 1));
    info.questType = type;
    info.questTargetType = target;
    info.sourceTargetType = source;
    info.sourceValue = sourceValue;
    info.count = count;
    return info;
}

std::unique_ptr<IQuest> QuestFixture::Start(const AchievementInfo& definition) {
    std::unique_ptr<IQuest> quest = QuestManager::GetQuest(definition.questType);
    // The factory may have no quest for a type; the caller then gets null and nothing is added to
    // the record.
    if (!quest) return nullptr;
    // The data goes in before Init, because Init starts the listening and an event needs the
    // definition and saved item in place. Definitions that share an id share the record's item,
    // and so its progress.
    quest->SetData(DataUtility::RoammingData().QuestUserRoamingData().GetOrCreateQuestItem(definition.id), definition);
    quest->Init();
    return quest;
}

void QuestFixture::Battle(GameModeType mode, DifficultyType difficulty, std::int32_t stage) {
    BattlefieldController::ModeIndex = static_cast<int>(mode);
    BattlefieldController::DifficultyIndex = static_cast<int>(difficulty);
    BattlefieldController::StageIndex = stage;
}

Troop* QuestFixture::Build(UnitType kind) {
    Troop* troop = SpawnUnit(Stats(100), 1, {-30, 0, 0}, {}, TemplateOf(kind));
    // Kind and population are set before registering, since registering posts BuildTroop and its
    // listeners may read them.
    troop->SetUnitType(kind);
    troop->population = 1;
    playerSide->RegisterTroop(troop);
    return troop;
}

Troop* QuestFixture::Enemy(UnitType kind) {
    // No template is named here, so the kind is only a label set afterwards: an enemy Hunter is
    // not built from the Hunter template.
    Troop* troop = SpawnUnit(Stats(100), 2, {30, 0, 0});
    troop->SetUnitType(kind);
    return troop;
}

void QuestFixture::Kill(Troop* troop) {
    // The fall as a frame would find it, without stepping one: a frame starts the battle.
    troop->Suicide();
    troop->TryDeactive();
}

void QuestFixture::Post(engine::Component* sender, EventID id, const std::any& param) { bus->PostEvent(sender, id, param); }

// The type inside the parameter tells the ends apart: a bool here, an int for EndHell, and an
// empty value for EndOlympus. A listener casting to the wrong type finds nothing.
void QuestFixture::EndCampaign(bool won) { Post(battle, EventID::CompleteGame, won); }

void QuestFixture::EndHell(int nights) {
    battle->SetCurNight(nights);
    Post(battle, EventID::CompleteGame, nights);
}

void QuestFixture::EndOlympus(int coins) {
    battle->SetCollectedCoin(coins);
    Post(battle, EventID::CompleteGame);
}

}  // namespace hellas::test
