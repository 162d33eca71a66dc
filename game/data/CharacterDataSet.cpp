/*
 * Binds the unit stats records to the field names of their configuration files and adds up
 * spawn-bar values. A CharacterDataSet nests three records, so one unit file carries battle,
 * visual and spawn-bar stats together. The names are plain words here, not numbered keys, and
 * renaming one breaks its link with existing files.
 */
#include "game/data/CharacterDataSet.h"

HELLAS_REGISTER_RECORD(CharacterVisualStats)
HELLAS_REGISTER_RECORD(CharacterSubStats)
HELLAS_REGISTER_RECORD(CharacterDataSet)
HELLAS_REGISTER_RECORD(MiscObjDataSet)

void CharacterVisualStats::Reflect(engine::TypeBuilder<CharacterVisualStats>& t) {
    t.Field("walkInjuredAdjust", &CharacterVisualStats::walkInjuredAdjust)
        .Field("normalMoveAdjust", &CharacterVisualStats::normalMoveAdjust)
        .Field("projectileName", &CharacterVisualStats::projectileName);
}

void CharacterSubStats::Reflect(engine::TypeBuilder<CharacterSubStats>& t) {
    t.Field("name", &CharacterSubStats::name)
        .Field("foodCost", &CharacterSubStats::foodCost)
        .Field("preparingDuration", &CharacterSubStats::preparingDuration)
        .Field("populationSlots", &CharacterSubStats::populationSlots);
}

// Builds a new record and leaves both operands unchanged; costs of 50 and 10 give 60, and adding a
// default record leaves the numbers as they were.
CharacterSubStats CharacterSubStats::operator+(const CharacterSubStats& o) const {
    CharacterSubStats r;
    r.foodCost = foodCost + o.foodCost;
    r.preparingDuration = preparingDuration + o.preparingDuration;
    r.populationSlots = populationSlots + o.populationSlots;
    return r;
}

void CharacterDataSet::Reflect(engine::TypeBuilder<CharacterDataSet>& t) {
    t.Field("battleStats", &CharacterDataSet::battleStats)
        .Field("constStats", &CharacterDataSet::constStats)
        .Field("hudStats", &CharacterDataSet::hudStats);
}

void MiscObjDataSet::Reflect(engine::TypeBuilder<MiscObjDataSet>& t) {
    t.Field("battleStats", &MiscObjDataSet::battleStats);
}
