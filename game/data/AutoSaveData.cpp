#include "game/data/AutoSaveData.h"

#include <vector>

#include "engine/core/Time.h"
#include "game/frame/Log.h"

HELLAS_REGISTER_COMPONENT(AutoSaveData, engine::Component)

void AutoSaveData::AddStack(const std::string& key, std::shared_ptr<ISaveRoamingData> data, bool canSaveCloud) {
    if (key.empty()) {
        Log::Error("[SaveData] key null");
        return;
    }
    Pending& pending = mapData[key];
    pending.data = std::move(data);
    pending.canSaveCloud = pending.canSaveCloud || canSaveCloud;
}

void AutoSaveData::Update() {
    timeCurrent -= engine::Time::deltaTime();
    if (timeCurrent > 0.0f) return;
    Flush();
    timeCurrent = TIME_DELTA;
}

void AutoSaveData::OnDisable() { Flush(); }

void AutoSaveData::Flush() {
    if (mapData.empty()) return;
    std::vector<std::string> keys;
    keys.reserve(mapData.size());
    for (const auto& entry : mapData) keys.push_back(entry.first);
    for (const std::string& key : keys) {
        auto it = mapData.find(key);
        if (it == mapData.end()) continue;
        // Taken off first, so that a request made while it is written queues it again.
        Pending pending = std::move(it->second);
        mapData.erase(it);
        if (!pending.data) continue;
        // A write that fails asks for the next save itself when its answer comes back.
        pending.data->SaveRoamingData(pending.canSaveCloud);
    }
}
