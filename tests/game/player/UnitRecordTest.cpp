/*
 * Checks unit records, the player record that holds them, and the conversions that turn artifacts,
 * treasures, books and quest targets into troop kinds and clothes sets. UnitDressTest and
 * UnitRecordTest work on a bare UnitRoammingData with no scene, while PlayerUnitsTest goes through
 * the fixture to the shared record from DataUtility and listens on its event bus. ConvertDataTest
 * pins the mappings that unlocking an artifact relies on. Bad input is judged twice, by the
 * fallback value that comes back and by the messages LogCapture has gathered, so a capture is
 * opened just ahead of the calls it is to count.
 */
#include "game/data/ConvertData.h"
#include "game/player/PlayerDataFixture.h"

namespace {

using hellas::test::LogCapture;

// One row of the dress table: the bare prefab name and the worn set go in, the dressed name and
// the troop kind come out. The kind does not follow the set: a Hunter stays UnitType::Hunter both
// as "China_Hunter" and as plain "Hunter".
struct DressCase {
    const char* prefab;
    TroopClothSets set;
    const char* dressed;
    UnitType kind;
};

// Readable and stable case names in the test list.
void PrintTo(const DressCase& c, std::ostream* os) { *os << c.prefab << " as " << c.dressed; }

class UnitDressTest : public ::testing::TestWithParam<DressCase> {};

TEST_P(UnitDressTest, TemplateNameAndKind) {
    const DressCase& c = GetParam();
    UnitRoammingData unit;
    // The bare name goes in before the set, so that the setter has something to build the dressed
    // name from. Writing this field does not by itself renew a name that is already built.
    unit.prefabName = c.prefab;
    unit.SetEquipedCostumeType(c.set);
    EXPECT_EQ(unit.PrefabName(), c.dressed);
    EXPECT_EQ(unit.GetUnitType(), c.kind);
}

// Chronos and None add no prefix; the other sets listed put their own name and an underscore in
// front. A prefab that is no known troop, such as Minotaur, has kind None. An empty prefab is
// still dressed, which leaves the bare prefix "Spain_".
INSTANTIATE_TEST_SUITE_P(
    Sets, UnitDressTest,
    ::testing::Values(DressCase{"Hunter", TroopClothSets::China, "China_Hunter", UnitType::Hunter},
                      DressCase{"Hunter", TroopClothSets::Chronos, "Hunter", UnitType::Hunter},
                      DressCase{"Cyclops", TroopClothSets::JoanofArc, "JoanofArc_Cyclops", UnitType::Cyclops},
                      DressCase{"OstrelHorse", TroopClothSets::None, "OstrelHorse", UnitType::OstrelHorse},
                      DressCase{"SwordMan", TroopClothSets::Roman, "Roman_SwordMan", UnitType::SwordMan},
                      DressCase{"Minotaur", TroopClothSets::None, "Minotaur", UnitType::None},
                      DressCase{"", TroopClothSets::Spain, "Spain_", UnitType::None}));

// The dressed name is cached, so this follows one record through the ways its parts can change.
// Costume 7 through the setter gives the Germany prefix at once, while a plain field write or a
// new bare name leaves the last built name standing.
TEST(UnitRecordTest, ACostumeChangeRebuildsTheNameOnlyThroughItsSetter) {
    UnitRoammingData unit;
    unit.prefabName = "Hunter";
    EXPECT_EQ(unit.PrefabName(), "Hunter");
    unit.SetEquipedCostume(7);
    EXPECT_EQ(unit.PrefabName(), "Germany_Hunter");
    unit.equipedCostume = 8;  // as the loader writes it
    EXPECT_EQ(unit.PrefabName(), "Germany_Hunter");
    // Costume 8 shows up as the Spain prefix only after this rebuild. Code that fills the fields
    // directly has to call it, or the unit keeps the name built for costume 7.
    unit.RefreshData();
    EXPECT_EQ(unit.PrefabName(), "Spain_Hunter");
    unit.SetPrefabName("Bowman");
    EXPECT_EQ(unit.PrefabName(), "Spain_Hunter") << "writing the bare name keeps the cache";
}

TEST(UnitRecordTest, SkillSlotsGrowOnDemandAndNegativeSlotsAreRefused) {
    // The switch is static and may have been left in either state by another test. It is set here
    // because the messages are counted at the end.
    Log::isShowLog = true;
    UnitRoammingData unit;
    unit.prefabName = "Hunter";
    EXPECT_EQ(unit.GetSkillLevel(3), 0);
    // After slot 3 has been asked for, the list holds slots 0 to 3. Writing slot 5 later pads slot
    // 4 with 0, so the list has no gaps.
    EXPECT_EQ(unit.EnhanceSkillLevels(), (std::vector<std::int32_t>{0, 0, 0, 0}));
    unit.SetEnhanceSkillLevel(5, 25);
    EXPECT_EQ(unit.EnhanceSkillLevels(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 25}));
    // The list stores enhance steps, and ten steps make one level: 25 steps are level 2 and 60 are
    // level 6, which counts as the maximum.
    EXPECT_EQ(unit.GetSkillLevel(5), 2);
    EXPECT_FALSE(unit.IsSkillMaxLevel(5));
    unit.SetEnhanceSkillLevel(5, 60);
    EXPECT_TRUE(unit.IsSkillMaxLevel(5));
    EXPECT_EQ(unit.GetSkillLevel(5), 6);
    unit.SetEnhanceSkillLevel(1, 59);
    // The threshold is given in steps, not levels, and is inclusive. Slot 1 with 59 and slot 5
    // with 60 both reach it, the four slots at 0 do not.
    EXPECT_EQ(unit.GetNumberSkillLevelReached(59), 2);

    LogCapture log;
    EXPECT_EQ(unit.GetEnhanceSkillLevel(-1), 0);
    EXPECT_FALSE(unit.IsSkillMaxLevel(-2));
    unit.SetEnhanceSkillLevel(-1, 9);
    EXPECT_EQ(unit.EnhanceSkillLevels().size(), 6u);
    // Two reads and one write used a negative slot, and each logged one error. The reads gave 0
    // and false, and the write was dropped, so the list keeps its six slots.
    EXPECT_EQ(log.Count("[Data] Skill slot out of range"), 3u);
}

// Assigning copies only as many values as both lists have, and never creates or resizes the
// record's own list. With no list the call does nothing; with three entries, four values lose the
// last one, and a single value changes only the first entry.
TEST(UnitRecordTest, TalentLevelsKeepTheirLength) {
    Log::isShowLog = true;
    UnitRoammingData unit;
    unit.TryAssignTalentLvls({1, 2});
    EXPECT_FALSE(unit.talentLevels.has_value());
    unit.talentLevels = std::vector<std::int32_t>{0, 0, 0};
    unit.TryAssignTalentLvls({4, 5, 6, 7});
    EXPECT_EQ(*unit.talentLevels, (std::vector<std::int32_t>{4, 5, 6}));
    unit.TryAssignTalentLvls({9});
    EXPECT_EQ(*unit.talentLevels, (std::vector<std::int32_t>{9, 5, 6}));
    LogCapture log;
    EXPECT_EQ(unit.GetTalentLevel(2), 6);
    EXPECT_EQ(unit.GetTalentLevel(3), 0) << "a list from an older file may be short";
    EXPECT_EQ(unit.GetTalentLevel(-1), 0);
    // Index 2 is the last entry and logs nothing; 3 and -1 log one error each and read as 0.
    // Unlike an assignment that is too long, a read past the end is reported.
    EXPECT_EQ(log.Count("[Data] Talent index out of range"), 2u);
}

class PlayerUnitsTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        MakeScene();
        // Taken only once the base fixture and the scene are up, so the tests see the record that
        // the scene works with. DataUtility keeps ownership; this is a borrowed pointer.
        record = &DataUtility::RoammingData();
    }
    PlayerRoammingData* record = nullptr;
};

TEST_F(PlayerUnitsTest, OwningASetPostsItsArtifactOnce) {
    struct Heard : engine::Component {
        std::vector<ArtifactType> artifacts;
        // The cast throws std::bad_any_cast unless the payload is exactly an ArtifactType, so the
        // type that is posted is checked along with its value.
        void On(engine::Component*, const EventParam& p) { artifacts.push_back(std::any_cast<ArtifactType>(p)); }
    };
    auto* heard = engine::GameObject::Create("Heard")->AddComponent<Heard>();
    bus->RegisterListener(EventID::UnlockArtifact, EventCallback::Bind(heard, &Heard::On));
    UnitRoammingData* hunter = record->GetUnitData(UnitType::Hunter);
    hunter->GotCloth(TroopClothSets::Demeter);
    // The hunter owns the set by now, so this second call must not post again. The list below
    // would otherwise hold DemeterHunter twice.
    hunter->GotCloth(TroopClothSets::Demeter);
    EXPECT_EQ(heard->artifacts, std::vector<ArtifactType>{ArtifactType::DemeterHunter});
    record->UnlockArtifact(ArtifactType::DefaultPriest, true);
    UnitRoammingData* priest = record->GetUnitData(UnitType::Priest);
    // A default artifact stands for the plain look, so unlocking DefaultPriest marks the set None
    // as owned and worn. It is posted like the others.
    EXPECT_TRUE(priest->IsUnclockedCloth(TroopClothSets::None));
    EXPECT_TRUE(priest->IsEquipedCloth(TroopClothSets::None));
    EXPECT_EQ(heard->artifacts.back(), ArtifactType::DefaultPriest);

    LogCapture log;
    // 65 is the highest artifact, so 66 is the first number past the end. Unlocking it logs an
    // error, and asking about a negative number simply answers false.
    record->UnlockArtifact(static_cast<ArtifactType>(66), true);
    EXPECT_TRUE(log.Contains("[Data] Unlock artifact fail: 66"));
    EXPECT_FALSE(record->IsArtifactUnlocked(static_cast<ArtifactType>(-5)));
}

TEST_F(PlayerUnitsTest, AFullSetNeedsAllSixTroopKinds) {
    EXPECT_FALSE(record->IsFullClothEquiped(TroopClothSets::China));
    // Passing true makes the unit wear the piece as well as own it, which is why five units count
    // as equipped after this loop. The Cyclops is the sixth kind and is left out on purpose, to
    // show that five are not enough.
    for (int kind = 1; kind <= 5; ++kind) record->UnlockArtifact(ConvertData::GetArtifactType(TroopClothSets::China, static_cast<UnitType>(kind)), true);
    EXPECT_FALSE(record->IsFullClothEquiped(TroopClothSets::China));
    EXPECT_EQ(record->GetUnitClothEquiped(TroopClothSets::China).size(), 5u);
    record->UnlockArtifact(ArtifactType::ChinaCyclops, true);
    EXPECT_TRUE(record->IsFullClothEquiped(TroopClothSets::China));
    EXPECT_EQ(record->GetUnitClothUnlocked(TroopClothSets::China).size(), 6u);
    EXPECT_EQ(record->GetUnitData(UnitType::Cyclops)->PrefabName(), "China_Cyclops");
    EXPECT_FALSE(record->IsFullClothEquiped(TroopClothSets::None));
}

TEST_F(PlayerUnitsTest, LookupsOutsideTheUnitListFindNothing) {
    EXPECT_TRUE(record->IsUnitUnlocked(UnitType::SwordMan));
    EXPECT_FALSE(record->IsUnitUnlocked(UnitType::Bowman));
    EXPECT_FALSE(record->IsUnitUnlocked(UnitType::None));
    EXPECT_FALSE(record->IsUnitUnlocked(UnitType::Zeus));
    EXPECT_EQ(record->GetUnitData(UnitType::Zeus), nullptr);
    EXPECT_EQ(record->GetNumberSkillLevelReached(UnitType::Zeus, 0), 0);
    (*record->units)[6]->prefabName = "Stranger";
    (*record->units)[6]->RefreshData();
    // A name that matches no troop has kind None, so after the rename a search for None finds this
    // unit. None is compared like the other kinds and is not refused up front, although the same
    // kind found nothing before the rename.
    EXPECT_EQ(record->GetUnitData(UnitType::None), (*record->units)[6].get());
    record->units->push_back(nullptr);
    // No unit is a Zeus, so the search runs on to the null entry just added at the end and has to
    // pass over it without reading it.
    EXPECT_EQ(record->GetUnitData(UnitType::Zeus), nullptr);
}

TEST_F(PlayerUnitsTest, TheBookStockGrowsToTheBook) {
    record->magicBookQtt = std::vector<std::int32_t>{1, 1, 1};
    record->AddMagicBook(MagicBookType::TheAuraOfZeus, 2);
    // TheAuraOfZeus sits at index 8, so the stock of three is padded with zeros to nine entries
    // before the 2 is added. The books already there keep their counts.
    EXPECT_EQ(*record->magicBookQtt, (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 2}));
    record->magicBookQtt.reset();
    record->AddMagicBook(MagicBookType::DeerhornsArtemis, 3);
    // With no stock at all, adding creates one just long enough: DeerhornsArtemis has index 0, so
    // a single entry is made.
    EXPECT_EQ(*record->magicBookQtt, std::vector<std::int32_t>{3});
    LogCapture log;
    EXPECT_EQ(record->GetMagicBookQuantity(MagicBookType::TheAuraOfZeus), 0) << "a stock from an older file is short";
    EXPECT_EQ(record->GetMagicBookQuantity(MagicBookType::None), 0);
    // Reading does not grow the stock. A book past the end and the kind None both answer 0, with
    // one error each.
    EXPECT_EQ(log.Count("[Data] No stock of magic book"), 2u);
}

TEST_F(PlayerUnitsTest, SettingTheSameMoneyStillPosts) {
    struct Heard : engine::Component {
        std::vector<std::int32_t> values;
        void On(engine::Component*, const EventParam& p) { values.push_back(std::any_cast<std::int32_t>(p)); }
    };
    auto* heard = engine::GameObject::Create("Heard")->AddComponent<Heard>();
    bus->RegisterListener(EventID::UpdateMoney, EventCallback::Bind(heard, &Heard::On));
    LogCapture log;
    record->SetMoney(100);
    // The post carries the balance as a 32-bit integer, and the listener's cast depends on exactly
    // that type.
    EXPECT_EQ(heard->values, std::vector<std::int32_t>{100});
    EXPECT_FALSE(log.Contains("[Analytics] Event"));
}

struct ArtifactCase {
    int artifact;
    UnitType kind;
    TroopClothSets set;
};

// Artifacts are numbered in blocks of six, one block for each set, in the same troop order. So 64
// is 10 * 6 + 4, the Priest of the eleventh block, JoanofArc. The plain looks fill block 30 to 35,
// between Hades and China, so sets added later start at 36.
TEST(ConvertDataTest, ArtifactsSplitIntoKindAndSetAndBack) {
    for (ArtifactCase c : {ArtifactCase{0, UnitType::Hunter, TroopClothSets::Demeter},
                           ArtifactCase{29, UnitType::Cyclops, TroopClothSets::Hades},
                           ArtifactCase{30, UnitType::Hunter, TroopClothSets::None},
                           ArtifactCase{32, UnitType::Bowman, TroopClothSets::None},
                           ArtifactCase{35, UnitType::Cyclops, TroopClothSets::None},
                           ArtifactCase{36, UnitType::Hunter, TroopClothSets::China},
                           ArtifactCase{42, UnitType::Hunter, TroopClothSets::Germany},
                           ArtifactCase{64, UnitType::Priest, TroopClothSets::JoanofArc},
                           ArtifactCase{65, UnitType::Cyclops, TroopClothSets::JoanofArc}}) {
        const auto a = static_cast<ArtifactType>(c.artifact);
        EXPECT_EQ(ConvertData::GetUnitTypeArtifact(a), c.kind) << c.artifact;
        EXPECT_EQ(ConvertData::GetTroopsClothSetsArtifact(a), c.set) << c.artifact;
    }
    // Going there and back covers the whole range, but two mistakes that cancel out would pass it.
    // The fixed rows above are what pin the actual numbers.
    for (int a = 0; a < ArtifactTypeCount; ++a) {
        const auto artifact = static_cast<ArtifactType>(a);
        EXPECT_EQ(ConvertData::GetArtifactType(ConvertData::GetTroopsClothSetsArtifact(artifact),
                                               ConvertData::GetUnitTypeArtifact(artifact)),
                  artifact);
    }
    // OstrelHorse is a troop kind but has no piece in a set, so a valid set and a valid kind can
    // still give None. Callers must be ready for that.
    EXPECT_EQ(ConvertData::GetArtifactType(TroopClothSets::Demeter, UnitType::OstrelHorse), ArtifactType::None);
    EXPECT_EQ(ConvertData::GetArtifactType(static_cast<TroopClothSets>(11), UnitType::Hunter), ArtifactType::None);
}

TEST(ConvertDataTest, OutOfRangeKindsFallBackWithAnError) {
    Log::isShowLog = true;
    LogCapture log;
    EXPECT_EQ(ConvertData::GetUnitTypeArtifact(static_cast<ArtifactType>(66)), UnitType::None);
    // The two fallbacks differ: an unknown artifact has kind None but set Demeter. The set alone
    // therefore cannot tell a real Demeter piece from a bad number; only the logged error can.
    EXPECT_EQ(ConvertData::GetTroopsClothSetsArtifact(static_cast<ArtifactType>(66)), TroopClothSets::Demeter);
    EXPECT_EQ(log.Count("Not implement: 66"), 2u);
    EXPECT_EQ(ConvertData::GetTroopsClothSetsTreasure(TreasureItems::ArtifactDemeterCyclops), TroopClothSets::Demeter);
    EXPECT_EQ(ConvertData::GetTroopsClothSetsTreasure(TreasureItems::ArtifactAchlysHunter), TroopClothSets::Achlys);
    EXPECT_EQ(ConvertData::GetTroopsClothSetsTreasure(TreasureItems::ArtifactHadesCyclops), TroopClothSets::Hades);
    // A book is no piece of clothing, so it takes the same Demeter fallback and logs an error by
    // name.
    EXPECT_EQ(ConvertData::GetTroopsClothSetsTreasure(TreasureItems::DeerhornsArtemis), TroopClothSets::Demeter);
    EXPECT_TRUE(log.Contains("Not implement: DeerhornsArtemis"));
    EXPECT_EQ(ConvertData::GetMagicBookType(TreasureItems::TheAuraOfZeus), MagicBookType::TheAuraOfZeus);
    EXPECT_EQ(ConvertData::GetMagicBookType(TreasureItems::ArtifactHadesCyclops), MagicBookType::None);
    EXPECT_TRUE(log.Contains("[Data] Not implement treasure: ArtifactHadesCyclops"));
    EXPECT_EQ(ConvertData::GetMagicBookType(TroopClothSets::JoanofArc), MagicBookType::FullJoanofArc);
    EXPECT_EQ(ConvertData::GetMagicBookType(TroopClothSets::Demeter), MagicBookType::FullDemeter);
    EXPECT_EQ(ConvertData::GetMagicBookType(TroopClothSets::None), MagicBookType::None);
}

TEST(ConvertDataTest, QuestTargetsAndSmallRules) {
    EXPECT_EQ(ConvertData::GetUnitType(QuestTargetType::Hunter), UnitType::Hunter);
    EXPECT_EQ(ConvertData::GetUnitType(QuestTargetType::Cyclops), UnitType::Cyclops);
    // The quest target and the unit go by different names here, so this pair cannot be matched by
    // name.
    EXPECT_EQ(ConvertData::GetUnitType(QuestTargetType::Kelvaran), UnitType::OstrelHorse);
    EXPECT_EQ(ConvertData::GetUnitType(QuestTargetType::Zeus), UnitType::None);
    EXPECT_EQ(ConvertData::GetClothType(QuestTargetType::HadesArtifact), TroopClothSets::Hades);
    EXPECT_EQ(ConvertData::GetClothType(QuestTargetType::ChinaArtifact), TroopClothSets::China);
    EXPECT_EQ(ConvertData::GetClothType(QuestTargetType::JoanofArcArtifact), TroopClothSets::JoanofArc);
    EXPECT_EQ(ConvertData::GetClothType(QuestTargetType::HellMode), TroopClothSets::None);
    EXPECT_EQ(ConvertData::GetPriorityType(UnitType::OstrelHorse), PriorityUnitType::OstrelHorse);
    EXPECT_EQ(ConvertData::GetPriorityType(UnitType::Cyclops), PriorityUnitType::Cyclops);
    EXPECT_EQ(ConvertData::GetPriorityType(UnitType::Zeus), PriorityUnitType::Default);
    EXPECT_EQ(ConvertData::GetSkillLevel(59), 5);
    EXPECT_EQ(ConvertData::GetSkillLevel(60), 6);
    EXPECT_TRUE(ConvertData::IsDifficultyValid(DifficultyType::EASY, QuestTargetType::PlayEasyMode));
    EXPECT_TRUE(ConvertData::IsDifficultyValid(DifficultyType::HARD, QuestTargetType::ConsecutiveHardMode));
    EXPECT_FALSE(ConvertData::IsDifficultyValid(DifficultyType::NORMAL, QuestTargetType::EasyMode));
    // Gold names no campaign mode, and NONE is accepted for it. A target that does name a mode
    // accepts only its own difficulty.
    EXPECT_TRUE(ConvertData::IsDifficultyValid(DifficultyType::NONE, QuestTargetType::Gold));
    EXPECT_FALSE(ConvertData::IsDifficultyValid(static_cast<DifficultyType>(5), QuestTargetType::EasyMode));
    EXPECT_TRUE(ConvertData::IsPlayCampaignMode(QuestTargetType::PlayHardMode));
    // PlayHardMode belongs to the play targets and is not also a plain campaign target, so the two
    // checks cannot stand in for each other.
    EXPECT_FALSE(ConvertData::IsCampaignMode(QuestTargetType::PlayHardMode));
    EXPECT_TRUE(ConvertData::IsConsecutiveCampaignMode(QuestTargetType::ConsecutiveNormalMode));
    EXPECT_EQ(ConvertData::CapitalizeFirstLetter("hoplite guard"), "Hoplite guard");
    EXPECT_EQ(ConvertData::CapitalizeFirstLetter("x"), "X");
    // Empty text comes back empty. In the table below, text whose first letter has no single
    // capital, or whose first bytes are no valid letter, comes back unchanged: 0xCE alone lacks
    // its second byte, and 0x41 cannot be one.
    EXPECT_EQ(ConvertData::CapitalizeFirstLetter(""), "");
    // Names in the Greek table start with a letter of two bytes.
    for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"αθήνα", "Αθήνα"}, {"ήρα", "Ήρα"}, {"ωκεανός", "Ωκεανός"}, {"ς", "Σ"}, {"ϊ", "Ϊ"},
             {"έρως", "Έρως"}, {"Δίας", "Δίας"}, {"élan", "Élan"}, {"ярость", "Ярость"},
             {"ΐ", "ΐ"}, {"1st", "1st"}, {"\xCE", "\xCE"}, {"\xCE\x41", "\xCE\x41"}, {"\xFF\xFE", "\xFF\xFE"}})
        EXPECT_EQ(ConvertData::CapitalizeFirstLetter(in), out) << in;
    EXPECT_EQ(ConvertData::EnumCount<ItemType>(), 10);
    // The names come in declaration order with NONE at the front, so four values exist and the
    // difficulty 5 used above lies outside them.
    EXPECT_EQ(ConvertData::EnumToListString<DifficultyType>(), (std::vector<std::string>{"NONE", "EASY", "NORMAL", "HARD"}));
}

}  // namespace
