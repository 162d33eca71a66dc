/*
 * Fills a list of four boards with the player's name and best scores, read from the local game
 * services whenever Show runs. The services reach the list through LeaderboardScreen, which finds
 * the panel in the current world and opens it, or does nothing if there is no world or no panel.
 * Rows fixes the order that the name and value labels follow, and ScoreText chooses the unit for a
 * score.
 */
#include "game/ui/PanelLeaderboard.h"

#include "engine/core/World.h"
#include "game/frame/GameLocalize.h"
#include "game/online/GameServicesWrapper.h"
#include "game/online/LocalGameServices.h"

HELLAS_REGISTER_COMPONENT(PanelLeaderboard, Panel)

namespace {

// The services' board screen is this list, wherever the menu keeps it.
class LeaderboardScreen : public ILeaderboardScreen {
public:
    void ShowLeaderboards() override {
        engine::World* world = engine::World::CurrentOrNull();
        PanelLeaderboard* panel = world ? world->FindObjectOfType<PanelLeaderboard>(true) : nullptr;
        if (panel) panel->Open();
    }
};

// The constant exists for its initialiser, which installs the screen during static initialisation.
const bool leaderboardScreenInstalled = ILeaderboardScreen::InstallStatic<LeaderboardScreen>();

void SetText(const engine::Handle<engine::Text>& label, const std::string& value) {
    if (engine::Text* text = label.Get()) text->text = value;
}

}  // namespace

const std::vector<PanelLeaderboard::Row>& PanelLeaderboard::Rows() {
    static const std::vector<Row> rows = {
        {GameServicesWrapper::kChapter1Board, "LEADERBOARD_STORY_1"},
        {GameServicesWrapper::kChapter2Board, "LEADERBOARD_STORY_2"},
        {GameServicesWrapper::kOlympusBoard, "LEADERBOARD_OLYMPUS"},
        {GameServicesWrapper::kEndlessBoard, "LEADERBOARD_ENDLESS"},
    };
    return rows;
}

// Coins are the fallback unit: the Olympus board gets them by matching neither test, as would a
// newly added board without a branch here.
std::string PanelLeaderboard::ScoreText(const std::string& board, std::int64_t score) {
    const char* term = "LEADERBOARD_COINS";
    if (board == GameServicesWrapper::kEndlessBoard)
        term = GameLocalize::IsSingular(score) ? "LEADERBOARD_NIGHT" : "LEADERBOARD_NIGHTS";
    else if (board == GameServicesWrapper::kChapter1Board || board == GameServicesWrapper::kChapter2Board)
        term = "LEADERBOARD_MINUTES";
    return GameLocalize::GetTextFormat(term, score);
}

void PanelLeaderboard::Show() {
    SetText(textTitle, GameLocalize::GetText("LEADERBOARD_TITLE"));
    SetText(textUser, GameLocalize::GetTextFormat("LEADERBOARD_LOCAL", GameServicesWrapper::UserName()));
    const auto boards = LocalGameServices::Boards();
    const auto& rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < rowNames.size()) SetText(rowNames[i], GameLocalize::GetText(rows[i].nameTerm));
        // A skip rather than a break, so names beyond the last value label are still written.
        if (i >= rowValues.size()) continue;
        auto it = boards.find(rows[i].board);
        // A board without an entry shows the "none" text rather than a score of zero.
        SetText(rowValues[i], it == boards.end() ? GameLocalize::GetText("LEADERBOARD_NONE")
                                                 : ScoreText(rows[i].board, it->second));
    }
}
