/*
 * Looks up translated texts, fills in their arguments and builds a few display names. The general
 * lookups and formatters catch standard exceptions, log them and return something usable, so a bad
 * translation does not break the screen that shows it. The fixed terms at the end go straight to
 * the localization service through Term, and their exceptions reach the caller.
 */
#include "game/frame/GameLocalize.h"

#include <exception>
#include <stdexcept>

#include "engine/text/Localization.h"
#include "game/frame/Log.h"

// Catches only what derives from std::exception; anything else thrown by the lookup passes
// through.
std::string GameLocalize::GetText(const std::string& key) {
    try {
        return engine::Localization::GetTranslation(key);
    } catch (const std::exception& e) {
        Log::Exception(e);
        return {};
    }
}

// Negative counts take the plural too, -1 included, since the comparison is with exactly one.
bool GameLocalize::IsSingular(long long count) {
    // Both our languages, English and Greek, keep the singular for exactly one: "0 nights",
    // "1 night", "0 νύχτες". A language with another rule gets its own case here.
    return count == 1;
}

std::string GameLocalize::GetTextFormatList(const std::string& key, std::span<const engine::FormatArg> args) {
    // Fetched outside the try so that the handler can still return the unformatted text. GetText
    // has its own handler, so a failed lookup is logged there.
    const std::string text = GetText(key);
    try {
        return engine::FormatList(text, args);
    } catch (const std::exception& e) {
        Log::Error("[Localize] Text format error: " + key);
        Log::Exception(e);
        return text;
    }
}

// Takes the text itself, where GetTextFormatList takes a key, so there is no key to name in the
// log.
std::string GameLocalize::StringFormatList(const std::string& content, std::span<const engine::FormatArg> args) {
    try {
        return engine::FormatList(content, args);
    } catch (const std::exception& e) {
        Log::Exception(e);
        return content;
    }
}

std::string GameLocalize::GetQuestStageDescription(int maxCount) {
    // The city that closes each chapter; names of places, not terms.
    const char* city = nullptr;
    // Only the last stage of a chapter has a city: 12 gives "12 (Ostrelon)", while 13 gives just
    // "13".
    switch (maxCount) {
    case 12: city = "Ostrelon"; break;
    case 26: city = "Ithaca "; break;
    case 40: city = "Marathon"; break;
    case 53: city = "Thermopylae"; break;
    default: break;
    }
    std::string out = std::to_string(maxCount);
    if (city) out += engine::Format(" ({0})", city);
    return out;
}

std::string GameLocalize::GetQuestStageDescription(QuestTargetType targetType) {
    switch (targetType) {
    // These three go through the unguarded terms, so unlike GetText a failed lookup throws out of
    // this method.
    case QuestTargetType::EasyMode: return LocalizedTerms::ui::easy();
    case QuestTargetType::NormalMode: return LocalizedTerms::ui::normal();
    case QuestTargetType::HardMode: return LocalizedTerms::ui::hard();
    default: return {};
    }
}

std::string GameLocalize::GetTroopClothName(TroopClothSets troopCloth) {
    // There is no default, so a compiler that checks switches over enumerations can point out a
    // set added later without a name here.
    switch (troopCloth) {
    case TroopClothSets::None:
    case TroopClothSets::Demeter:
    case TroopClothSets::Achlys:
    case TroopClothSets::Chronos:
    case TroopClothSets::Ares:
    case TroopClothSets::Hades: return ToString(troopCloth);
    // From here on most key names differ from the enumerator, so ToString would build the wrong
    // terms: China has to give "SunTzu".
    case TroopClothSets::China: return "SunTzu";
    case TroopClothSets::Germany: return "Hermann";
    case TroopClothSets::Spain: return "ElCid";
    case TroopClothSets::Roman: return "Venus";
    case TroopClothSets::JoanofArc: return "JoanofArc";
    }
    // Reached by a number that matches none of the cases, for example one cast from an integer. It
    // is logged as a number because it may have no name.
    Log::Error("[Localize] Not implement: " + std::to_string(static_cast<int>(troopCloth)));
    return {};
}

std::string GameLocalize::GetQuestDescription(QuestTargetType targetType) {
    throw std::logic_error("GetQuestDescription is not implemented: " + ToString(targetType));
}

namespace {
std::string Term(const char* term) { return engine::Localization::GetTranslation(term); }
}  // namespace

// The literal is the key that is looked up; the method name only mirrors it, with the nested ui
// struct standing for the "ui/" prefix. A key renamed in the translations has to be changed in the
// literal here.
std::string LocalizedTerms::CLAIM() { return Term("CLAIM"); }
std::string LocalizedTerms::CLAIMED() { return Term("CLAIMED"); }
std::string LocalizedTerms::ui::rewards_name() { return Term("ui/rewards_name"); }
std::string LocalizedTerms::ui::next_day_in_format() { return Term("ui/next_day_in_format"); }
std::string LocalizedTerms::ui::ask_backup() { return Term("ui/ask_backup"); }
std::string LocalizedTerms::ui::restore() { return Term("ui/restore"); }
std::string LocalizedTerms::ui::backup() { return Term("ui/backup"); }
std::string LocalizedTerms::ui::notice() { return Term("ui/notice"); }
std::string LocalizedTerms::ui::notife_error() { return Term("ui/notife_error"); }
std::string LocalizedTerms::ui::backup_success() { return Term("ui/backup_success"); }
std::string LocalizedTerms::ui::transaction_success() { return Term("ui/transaction_success"); }
std::string LocalizedTerms::ui::easy() { return Term("ui/easy"); }
std::string LocalizedTerms::ui::normal() { return Term("ui/normal"); }
std::string LocalizedTerms::ui::hard() { return Term("ui/hard"); }
std::string LocalizedTerms::ui::play() { return Term("ui/play"); }
std::string LocalizedTerms::ui::full_artifact_description() { return Term("ui/full_artifact_description"); }
std::string LocalizedTerms::ui::event_quest_ended() { return Term("ui/event_quest_ended"); }
std::string LocalizedTerms::ui::gift_code_not_found() { return Term("ui/gift_code_not_found"); }
