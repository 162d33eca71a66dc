#include "game/data/ConvertData.h"

#include "game/frame/Log.h"

namespace {
constexpr int kTroopKinds = 6;
constexpr int kDefaultBlock = 5;

int Number(auto v) { return static_cast<int>(v); }
}  // namespace

UnitType ConvertData::GetUnitTypeArtifact(ArtifactType artifactType) {
    const int a = Number(artifactType);
    if (a < 0 || a >= ArtifactTypeCount) {
        Log::Error("Not implement: " + ToString(artifactType));
        return UnitType::None;
    }
    return static_cast<UnitType>(a % kTroopKinds + 1);
}

TroopClothSets ConvertData::GetTroopsClothSetsArtifact(ArtifactType artifactType) {
    const int a = Number(artifactType);
    if (a < 0 || a >= ArtifactTypeCount) {
        Log::Error("Not implement: " + ToString(artifactType));
        return TroopClothSets::Demeter;
    }
    const int block = a / kTroopKinds;
    if (block < kDefaultBlock) return static_cast<TroopClothSets>(block + 1);
    if (block == kDefaultBlock) return TroopClothSets::None;
    return static_cast<TroopClothSets>(block);
}

ArtifactType ConvertData::GetArtifactType(TroopClothSets troopCloth, UnitType unitType) {
    const int kind = Number(unitType);
    const int set = Number(troopCloth);
    if (kind < 1 || kind > kTroopKinds || set < 0 || set > 10) return ArtifactType::None;
    int block = 0;
    if (set == 0) block = kDefaultBlock;
    else if (set <= 5) block = set - 1;
    else block = set;
    return static_cast<ArtifactType>(kTroopKinds * block + kind - 1);
}

TroopClothSets ConvertData::GetTroopsClothSetsTreasure(TreasureItems treasureType) {
    const int t = Number(treasureType);
    if (t < 1 || t > 30) {
        Log::Error("Not implement: " + ToString(treasureType));
        return TroopClothSets::Demeter;
    }
    return static_cast<TroopClothSets>((t - 1) / kTroopKinds + 1);
}

MagicBookType ConvertData::GetMagicBookType(TreasureItems type) {
    const int t = Number(type);
    if (t < 31 || t > 39) {
        Log::Error("[Data] Not implement treasure: " + ToString(type));
        return MagicBookType::None;
    }
    return static_cast<MagicBookType>(t - 31);
}

MagicBookType ConvertData::GetMagicBookType(TroopClothSets troopCloth) {
    const int s = Number(troopCloth);
    if (s < 1 || s > 10) return MagicBookType::None;
    return static_cast<MagicBookType>(s + 8);
}

UnitType ConvertData::GetUnitType(QuestTargetType sourceTargetType) {
    const int t = Number(sourceTargetType);
    if (t >= Number(QuestTargetType::Hunter) && t <= Number(QuestTargetType::Cyclops)) return static_cast<UnitType>(t - 1);
    if (sourceTargetType == QuestTargetType::Kelvaran) return UnitType::OstrelHorse;
    return UnitType::None;
}

TroopClothSets ConvertData::GetClothType(QuestTargetType type) {
    const int t = Number(type);
    if (t >= Number(QuestTargetType::DemeterArtifact) && t <= Number(QuestTargetType::HadesArtifact))
        return static_cast<TroopClothSets>(t - Number(QuestTargetType::DemeterArtifact) + 1);
    if (t >= Number(QuestTargetType::ChinaArtifact) && t <= Number(QuestTargetType::JoanofArcArtifact))
        return static_cast<TroopClothSets>(t - Number(QuestTargetType::ChinaArtifact) + 6);
    return TroopClothSets::None;
}

PriorityUnitType ConvertData::GetPriorityType(UnitType unitType) {
    const int u = Number(unitType);
    if (u < 0 || u > kTroopKinds) return PriorityUnitType::Default;
    return static_cast<PriorityUnitType>(u + 1);
}

int ConvertData::GetSkillLevel(int level) { return static_cast<int>(static_cast<float>(level) / 10.0f); }

bool ConvertData::IsCampaignMode(QuestTargetType targetType) {
    return targetType == QuestTargetType::EasyMode || targetType == QuestTargetType::NormalMode ||
           targetType == QuestTargetType::HardMode;
}

bool ConvertData::IsConsecutiveCampaignMode(QuestTargetType targetType) {
    return targetType == QuestTargetType::ConsecutiveEasyMode || targetType == QuestTargetType::ConsecutiveNormalMode ||
           targetType == QuestTargetType::ConsecutiveHardMode;
}

bool ConvertData::IsPlayCampaignMode(QuestTargetType targetType) {
    return targetType == QuestTargetType::PlayEasyMode || targetType == QuestTargetType::PlayNormalMode ||
           targetType == QuestTargetType::PlayHardMode;
}

bool ConvertData::IsDifficultyValid(DifficultyType type, QuestTargetType questTargetType) {
    switch (type) {
    case DifficultyType::NONE: return true;
    case DifficultyType::EASY:
        return questTargetType == QuestTargetType::EasyMode || questTargetType == QuestTargetType::PlayEasyMode ||
               questTargetType == QuestTargetType::ConsecutiveEasyMode;
    case DifficultyType::NORMAL:
        return questTargetType == QuestTargetType::NormalMode || questTargetType == QuestTargetType::PlayNormalMode ||
               questTargetType == QuestTargetType::ConsecutiveNormalMode;
    case DifficultyType::HARD:
        return questTargetType == QuestTargetType::HardMode || questTargetType == QuestTargetType::PlayHardMode ||
               questTargetType == QuestTargetType::ConsecutiveHardMode;
    }
    return false;
}

std::string ConvertData::CapitalizeFirstLetter(const std::string& value) {
    if (value.empty()) return value;
    std::string out = value;
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}
