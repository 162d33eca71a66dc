/*
 * Maps the game's numbered kinds onto one another by arithmetic on their numbers, and capitalizes
 * UTF-8 text. Artifacts are numbered in blocks of six, one block per cloth set and one place per
 * unit kind; two functions take such a number apart and GetArtifactType puts it together again, so
 * the three must change together. The functions keep no state and can be called in any order. The
 * text functions decode a code point, map it to its capital and encode it again.
 */
#include "game/data/ConvertData.h"

#include <utility>

#include "game/frame/Log.h"

namespace {
constexpr int kTroopKinds = 6;
// The block of artifacts whose cloth set is None. It sits between sets 1 to 5 and sets 6 to 10, so
// block and set numbers differ by one below it and agree above it.
constexpr int kDefaultBlock = 5;

int Number(auto v) { return static_cast<int>(v); }
}  // namespace

UnitType ConvertData::GetUnitTypeArtifact(ArtifactType artifactType) {
    const int a = Number(artifactType);
    if (a < 0 || a >= ArtifactTypeCount) {
        Log::Error("Not implement: " + ToString(artifactType));
        return UnitType::None;
    }
    // The remainder is the place inside the block, and unit kinds count from 1: artifact 38 gives
    // 38 % 6 + 1 = 3.
    return static_cast<UnitType>(a % kTroopKinds + 1);
}

// Out-of-range input is logged and answered with Demeter; None is a regular result here, the one
// for block 5.
TroopClothSets ConvertData::GetTroopsClothSetsArtifact(ArtifactType artifactType) {
    const int a = Number(artifactType);
    if (a < 0 || a >= ArtifactTypeCount) {
        Log::Error("Not implement: " + ToString(artifactType));
        return TroopClothSets::Demeter;
    }
    // Artifact 8 lies in block 1 and gives set 2, artifact 32 in block 5 gives None, and artifact
    // 38 in block 6 gives set 6.
    const int block = a / kTroopKinds;
    if (block < kDefaultBlock) return static_cast<TroopClothSets>(block + 1);
    if (block == kDefaultBlock) return TroopClothSets::None;
    return static_cast<TroopClothSets>(block);
}

// Inverse of the two artifact functions above: set 6 with kind 3 gives 6 * 6 + 3 - 1 = 38. A kind
// outside 1 to 6 or a set outside 0 to 10 gives None without a log entry.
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
    // Treasures 1 to 30 run in groups of six, one group for each of sets 1 to 5: treasure 13 gives
    // 12 / 6 + 1 = 3.
    return static_cast<TroopClothSets>((t - 1) / kTroopKinds + 1);
}

MagicBookType ConvertData::GetMagicBookType(TreasureItems type) {
    const int t = Number(type);
    if (t < 31 || t > 39) {
        Log::Error("[Data] Not implement treasure: " + ToString(type));
        return MagicBookType::None;
    }
    // Treasures 31 to 39 become books 0 to 8; the cloth set overload continues from there, with
    // sets 1 to 10 becoming books 9 to 18.
    return static_cast<MagicBookType>(t - 31);
}

MagicBookType ConvertData::GetMagicBookType(TroopClothSets troopCloth) {
    const int s = Number(troopCloth);
    if (s < 1 || s > 10) return MagicBookType::None;
    return static_cast<MagicBookType>(s + 8);
}

UnitType ConvertData::GetUnitType(QuestTargetType sourceTargetType) {
    const int t = Number(sourceTargetType);
    // Holds only while the quest targets from Hunter to Cyclops keep the order of the unit types,
    // each numbered one higher than its unit.
    if (t >= Number(QuestTargetType::Hunter) && t <= Number(QuestTargetType::Cyclops)) return static_cast<UnitType>(t - 1);
    if (sourceTargetType == QuestTargetType::Kelvaran) return UnitType::OstrelHorse;
    return UnitType::None;
}

// Two separate runs of quest targets map to sets: the first counts up from set 1, the second from
// set 6. Inserting or reordering a target inside a run shifts the sets after it.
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
    // Unit numbers 0 to 6 become priorities 1 to 7; anything else is Default.
    return static_cast<PriorityUnitType>(u + 1);
}

// One skill level per ten full levels, the fraction being cut off: 39 gives 3 and 9 gives 0.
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
    // NONE sets no condition, so every quest target passes; the other difficulties accept just
    // their plain, play and consecutive targets.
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

namespace {

// The capital of a small letter of the scripts the game's names are written in (Latin, Greek,
// Cyrillic); any other code point is its own.
char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // 0xF7 is the division sign, which sits among the small letters but has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    // The capital of ÿ lies outside the Latin-1 block, so the fixed distance of 0x20 does not
    // reach it.
    if (c == 0xFF) return 0x178;
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 0x20;  // α..ω, ϊ, ϋ
    // Final sigma shares the capital of the ordinary sigma; subtracting 0x20 would give 0x3A2,
    // which is no letter.
    if (c == 0x3C2) return 0x3A3;                                  // final ς
    // The accented Greek vowels stand at no common distance from their capitals, so each is
    // listed.
    switch (c) {
    case 0x3AC: return 0x386;  // ά
    case 0x3AD: return 0x388;  // έ
    case 0x3AE: return 0x389;  // ή
    case 0x3AF: return 0x38A;  // ί
    case 0x3CC: return 0x38C;  // ό
    case 0x3CD: return 0x38E;  // ύ
    case 0x3CE: return 0x38F;  // ώ
    default: break;
    }
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// The first code point of well-formed UTF-8 and its length in bytes; length 0 when the text
// does not start with one.
std::pair<char32_t, std::size_t> FirstCodePoint(const std::string& s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // On empty text this reads the terminating zero and would report a one-byte code point; both
    // callers pass at least one byte.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    // Lead bytes 0x80 to 0xC1 are continuation bytes or overlong starts, and those above 0xF4 lie
    // past the end of Unicode, so both get length 0.
    const std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead <= 0xF4 ? 4 : 0;
    if (length == 0 || s.size() < length) return {0, 0};
    // The mask drops the length bits of the lead byte, and each continuation byte then adds six
    // bits: CE B1 gives 0x0E, then 0x0E << 6 | 0x31 = 0x3B1, α.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return {c, length};
}

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // 0x3A3 splits into 0x0E and 0x23 and is written as CE A3.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

std::string ConvertData::CapitalizeFirstLetter(const std::string& value) {
    if (value.empty()) return value;
    const auto [first, length] = FirstCodePoint(value);
    if (length == 0) return value;
    const char32_t upper = UpperOf(first);
    // Text that does not change is returned as it came, without being encoded again.
    if (upper == first) return value;
    std::string out = Utf8(upper);
    // The length is that of the old first character in bytes, so the copy resumes exactly behind
    // it.
    out.append(value, length, std::string::npos);
    return out;
}

std::string ConvertData::ToUpperInvariant(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    std::size_t i = 0;
    while (i < value.size()) {
        // Four bytes are enough for the longest code point; near the end of the text the piece is
        // shorter, and a cut-off character is reported as length 0.
        const auto [c, length] = FirstCodePoint(value.substr(i, 4));
        if (length == 0) {  // not UTF-8 here: keep the byte as written
            out += value[i++];
            continue;
        }
        out += Utf8(UpperOf(c));
        i += length;
    }
    return out;
}
