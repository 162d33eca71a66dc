#pragma once
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/panels/Panel.h"

// The desktop's leaderboard list: the player's best on each of the four boards, which this
// computer keeps, and whose they are.
class PanelLeaderboard : public Panel {
    HELLAS_COMPONENT(PanelLeaderboard)
public:
    static void Reflect(engine::TypeBuilder<PanelLeaderboard>& t) {
        t.Field("textTitle", &PanelLeaderboard::textTitle)
            .Field("textUser", &PanelLeaderboard::textUser)
            .Field("rowNames", &PanelLeaderboard::rowNames)
            .Field("rowValues", &PanelLeaderboard::rowValues);
    }

    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Text> textUser;
    // One of each per board, in the order of Rows().
    std::vector<engine::Handle<engine::Text>> rowNames;
    std::vector<engine::Handle<engine::Text>> rowValues;

    // A board and the term of its name.
    struct Row {
        const char* board;
        const char* nameTerm;
    };
    static const std::vector<Row>& Rows();
    static std::string ScoreText(const std::string& board, std::int64_t score);

    void Show() override;
};
