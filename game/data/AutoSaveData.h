#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/ISaveRoamingData.h"
#include "game/frame/UnloadableSingleton.h"

// The scene's save queue: requests coalesce by key and are written at most once per 0.3 s of
// game time, so nothing is written while the game is paused. What is still queued is written
// when the queue's scene unloads and when the game quits, and a write that fails asks for the
// record again at the next tick once its answer is back.
class AutoSaveData : public UnloadableSingleton<AutoSaveData> {
    HELLAS_COMPONENT(AutoSaveData)
public:
    static constexpr float TIME_DELTA = 0.3f;

    // A later request under the same key replaces the earlier one's record; the write makes the
    // cloud copy when any of the requests it answers asked for one.
    void AddStack(const std::string& key, std::shared_ptr<ISaveRoamingData> data, bool canSaveCloud);
    void ClearStack() { mapData.clear(); }
    // Writes every queued record now.
    void Flush();

    std::size_t PendingCount() const { return mapData.size(); }
    float TimeCurrent() const { return timeCurrent; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Pending {
        std::shared_ptr<ISaveRoamingData> data;
        bool canSaveCloud = false;
    };
    float timeCurrent = 0.0f;
    std::map<std::string, Pending> mapData;
};
