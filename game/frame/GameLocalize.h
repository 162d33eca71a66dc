#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/text/StringFormat.h"
#include "game/defs/QuestTargetType.h"
#include "game/defs/TroopClothSets.h"

class BaseItem;

// The game's text lookups on top of the localization service: guarded lookups, formatting that
// falls back to the plain text, and the names of items, rewards, stages and costume sets.
// Localized and remote texts are only ever used as composite formats, whose faults are caught.
class GameLocalize {
public:
    // The empty text when the lookup fails.
    static std::string GetText(const std::string& key);

    // The term's text with the arguments filled in; the unformatted text when they do not fit.
    template <class... Args>
    static std::string GetTextFormat(const std::string& key, const Args&... args) {
        const std::array<engine::FormatArg, sizeof...(Args)> list{engine::FormatArg(args)...};
        return GetTextFormatList(key, list);
    }
    static std::string GetTextFormatList(const std::string& key, std::span<const engine::FormatArg> args);

    // `content` with the arguments filled in; `content` itself when they do not fit.
    template <class... Args>
    static std::string StringFormat(const std::string& content, const Args&... args) {
        const std::array<engine::FormatArg, sizeof...(Args)> list{engine::FormatArg(args)...};
        return StringFormatList(content, list);
    }
    static std::string StringFormatList(const std::string& content, std::span<const engine::FormatArg> args);

    // Whether `count` takes the singular word in the current language ("1 night", "0 nights").
    static bool IsSingular(long long count);
    // `singular` or `plural`, whichever the current language uses for `count`.
    static const std::string& ForCount(long long count, const std::string& singular, const std::string& plural) {
        return IsSingular(count) ? singular : plural;
    }

    // Item texts, defined beside the item record (game/data/ItemText.cpp).
    // "ui/item_name_{type}_{id}".
    static std::string GetItemName(const BaseItem& item);
    // Every name followed by a line break, the last one too.
    static std::string GetItemName(const std::vector<BaseItem>& items);
    static std::string GetRewardDescription(const BaseItem& item);
    static std::string GetRewardDescription(const std::vector<BaseItem>& items);

    // The count, with the chapter's city after the last stage of a chapter.
    static std::string GetQuestStageDescription(int maxCount);
    // The difficulty's name for the three mode targets, else empty.
    static std::string GetQuestStageDescription(QuestTargetType targetType);
    // The key name of a costume set, from which its terms are built.
    static std::string GetTroopClothName(TroopClothSets troopCloth);
    // Quest texts come from the quest tables; there is no generated description.
    static std::string GetQuestDescription(QuestTargetType targetType);
};

// The fixed terms the game's code asks for by name. These call the service without a guard.
struct LocalizedTerms {
    static std::string CLAIM();
    static std::string CLAIMED();

    struct ui {
        static std::string rewards_name();
        static std::string next_day_in_format();
        static std::string ask_backup();
        static std::string restore();
        static std::string backup();
        static std::string notice();
        static std::string notife_error();
        static std::string backup_success();
        static std::string transaction_success();
        static std::string easy();
        static std::string normal();
        static std::string hard();
        static std::string play();
        static std::string full_artifact_description();
        static std::string event_quest_ended();
        static std::string gift_code_not_found();
    };
};
