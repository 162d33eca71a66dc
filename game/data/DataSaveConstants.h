#pragma once

struct DataSaveConstants {
    // The save queue's key of the player record.
    static constexpr const char* UserData = "user_data";
    // The one cloud saved game.
    static constexpr const char* MySavedGame = "My_Saved_Game";
    static constexpr const char* CanShowRating = "can_show_rating";
};
