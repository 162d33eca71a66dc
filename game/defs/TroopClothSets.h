#pragma once
#include <cstdint>
#include <string>

// Costume sets; stored in the saved record. Sets 6 to 10 have troop templates of their own.
enum class TroopClothSets : std::int32_t {
    None = 0,
    Demeter = 1,
    Achlys = 2,
    Chronos = 3,
    Ares = 4,
    Hades = 5,
    China = 6,
    Germany = 7,
    Spain = 8,
    Roman = 9,
    JoanofArc = 10,
};

// The member name, or the number for a value that has no member.
inline std::string ToString(TroopClothSets v) {
    switch (v) {
    case TroopClothSets::None: return "None";
    case TroopClothSets::Demeter: return "Demeter";
    case TroopClothSets::Achlys: return "Achlys";
    case TroopClothSets::Chronos: return "Chronos";
    case TroopClothSets::Ares: return "Ares";
    case TroopClothSets::Hades: return "Hades";
    case TroopClothSets::China: return "China";
    case TroopClothSets::Germany: return "Germany";
    case TroopClothSets::Spain: return "Spain";
    case TroopClothSets::Roman: return "Roman";
    case TroopClothSets::JoanofArc: return "JoanofArc";
    }
    return std::to_string(static_cast<std::int32_t>(v));
}
