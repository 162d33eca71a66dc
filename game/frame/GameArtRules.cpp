/*
 * Builds the words, symbols and colours by which the engine draws placeholder pictures, and hands
 * them over during static initialisation. Rules fills a fresh value on each call: symbols,
 * backdrops, the numbered full-set family, side marks and folders. The costume names of that
 * family come from the TroopClothSets enumeration, lowered to match the lower-case words of the
 * other lists.
 */
#include "game/frame/GameArtRules.h"

#include <cctype>

#include "game/defs/TroopClothSets.h"

namespace {
using Art = engine::PlaceholderArt;
using Symbol = Art::Symbol;

// The cast to unsigned char is needed because std::tolower has undefined behaviour for most
// negative values, which a plain char may hold.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Every binary that holds the game draws its placeholders with the game's words.
const bool kRegistered = [] {
    // Runs while globals are being initialised, in no fixed order relative to other source files,
    // so Rules must not depend on a global elsewhere that is set up at run time.
    Art::SetRules(GameArtRules::Rules());
    return true;
}();
}  // namespace

Art::Rules GameArtRules::Rules() {
    // Order counts in the symbol list: a name with both "hoplite" and "talent" in it is to get the
    // shield, not the diamond, so new item words belong below the unit kinds.
    Art::Rules r;
    // Unit kinds before item words: an ability or talent icon of a unit shows the unit's symbol.
    r.symbols = {
        {"swordman", Symbol::Sword, {0.85f, 0.85f, 0.9f}},
        {"hoplite", Symbol::Shield, {0.95f, 0.75f, 0.3f}},
        {"bowman", Symbol::Bow, {0.6f, 0.9f, 0.4f}},
        {"hunter", Symbol::Triangle, {0.95f, 0.6f, 0.3f}},
        {"priest", Symbol::Cross, {1.0f, 1.0f, 0.8f}},
        {"cyclops", Symbol::Eye, {0.9f, 0.9f, 0.95f}},
        {"clubman", Symbol::Diamond, {0.8f, 0.55f, 0.35f}},
        {"hermes", Symbol::Arrows, {0.6f, 0.9f, 1.0f}},
        {"horse", Symbol::Square, {0.75f, 0.55f, 0.35f}},
        {"fortress", Symbol::Square, {0.75f, 0.55f, 0.35f}},
        {"castle", Symbol::Hexagon, {0.7f, 0.7f, 0.7f}},
        {"wolf", Symbol::Triangle, {0.6f, 0.6f, 0.65f}},
        {"deer", Symbol::Heart, {0.8f, 0.6f, 0.4f}},

        {"coin", Symbol::Circle, {1.0f, 0.82f, 0.2f}},
        {"gold", Symbol::Circle, {1.0f, 0.82f, 0.2f}},
        {"exp", Symbol::Star, {0.4f, 0.85f, 1.0f}},
        {"magic", Symbol::Book, {0.85f, 0.6f, 1.0f}},
        {"book", Symbol::Book, {0.85f, 0.6f, 1.0f}},
        {"chest", Symbol::Chest, {0.85f, 0.6f, 0.3f}},
        {"reward", Symbol::Chest, {0.85f, 0.6f, 0.3f}},
        {"star", Symbol::Star, {1.0f, 0.9f, 0.2f}},
        {"talent", Symbol::Diamond, {0.75f, 0.5f, 1.0f}},
        {"ability", Symbol::Triangle, {0.3f, 0.9f, 0.8f}},
        {"speed", Symbol::Arrows, {1.0f, 1.0f, 1.0f}},
        {"artifact", Symbol::Shield, {1.0f, 0.85f, 0.4f}},
        {"heart", Symbol::Heart, {1.0f, 0.3f, 0.35f}},
        {"health", Symbol::Heart, {1.0f, 0.3f, 0.35f}},
        {"avatar", Symbol::Ring, {1.0f, 1.0f, 1.0f}},
        {"stage", Symbol::Hexagon, {1.0f, 1.0f, 1.0f}},
        {"lock", Symbol::Square, {0.7f, 0.7f, 0.75f}},
    };
    // Costume sets, then the gilded, stone, full-set and small variants.
    r.sets = {
        {"demeter", {0.45f, 0.65f, 0.2f}},  {"achlys", {0.35f, 0.18f, 0.45f}},  {"chronos", {0.2f, 0.45f, 0.65f}},
        {"ares", {0.7f, 0.12f, 0.12f}},     {"hades", {0.12f, 0.12f, 0.28f}},   {"china", {0.85f, 0.3f, 0.08f}},
        {"germany", {0.4f, 0.42f, 0.45f}},  {"spain", {0.88f, 0.58f, 0.08f}},   {"roman", {0.5f, 0.08f, 0.22f}},
        {"joanofarc", {0.55f, 0.65f, 0.82f}}, {"golded", {0.9f, 0.72f, 0.15f}}, {"stone", {0.5f, 0.5f, 0.5f}},
        {"full", {0.6f, 0.45f, 0.1f}},      {"small", {0.25f, 0.3f, 0.35f}},
    };
    // Each word here has a symbol row above too, in a brighter colour. "gold", "book" and "reward"
    // share a symbol with a word listed here but have no row of their own.
    r.categories = {
        {"ability", {0.1f, 0.35f, 0.4f}}, {"talent", {0.3f, 0.18f, 0.45f}}, {"magic", {0.25f, 0.1f, 0.35f}},
        {"coin", {0.45f, 0.3f, 0.05f}},   {"exp", {0.08f, 0.25f, 0.45f}},   {"chest", {0.35f, 0.2f, 0.08f}},
        {"star", {0.35f, 0.3f, 0.05f}},   {"speed", {0.15f, 0.4f, 0.15f}},
    };
    // The full-set icons are numbered by costume set.
    Art::NumberedFamily fullSets{"fullartifacticons_", {}, Symbol::Shield, {1.0f, 0.85f, 0.4f}};
    // Both ends are included and the walk goes by number, so the sets from Demeter to JoanofArc
    // need consecutive values. Demeter lands at position 0 of the list.
    for (int set = static_cast<int>(TroopClothSets::Demeter); set <= static_cast<int>(TroopClothSets::JoanofArc); ++set)
        fullSets.sets.push_back(Lower(ToString(static_cast<TroopClothSets>(set))));
    // fullSets is copied here, so its names have to be filled in before this line.
    r.numbered = {fullSets};
    // Side 1 and side 2 of a battle.
    r.marks = {{"01", {0.2f, 0.45f, 0.9f}}, {"02", {0.85f, 0.2f, 0.2f}}};
    r.generatedFolders = {"Icons/", "SmallIcons/", "FullArtifactIcons/", "Sprites/", "UnitsPrefabs/"};
    return r;
}
