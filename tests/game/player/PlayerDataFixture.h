#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Serializer.h"
#include "game/data/AutoSaveData.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/frame/TimeManager.h"
#include "game/online/GameAnalytics.h"
#include "harness/EngineFixture.h"

namespace hellas::test {

// A scene with an event bus and a save queue over a fresh data folder; the player record is
// loaded anew in each test. With `withSetup` the scene also has a start-up object whose local
// clock reads kLocalNow.
class PlayerDataFixture : public EngineFixture {
protected:
    static inline const engine::DateTime kLocalNow{2026, 3, 15, 10, 0, 0, 0, engine::DateTimeKind::Local};

    void SetUp() override {
        EngineFixture::SetUp();
        Log::isShowLog = true;
        // Other tests' start-up objects may have switched analytics off for the process.
        GameAnalytics::Instance().canLogEvent = true;
        DataUtility::Unload();
        BaseData::Instance().objectDataCache.ClearCache();
        TimeManager::SetTimeSource({{}, [] { return engine::DateTime(2026, 3, 15, 9, 0, 0); }, [] { return kLocalNow; }});
    }
    void TearDown() override {
        engine::FileSystem::SetWriteFailureAfterBytesForTesting(std::nullopt);
        engine::Time::SetTimeScale(1.0f);
        // What a test left queued belongs to its own record, which is gone with it.
        if (AutoSaveData* pending = AutoSaveData::Instance()) pending->ClearStack();
        DataUtility::Unload();
        BaseData::Instance().objectDataCache.ClearCache();
        TimeManager::SetTimeSource({});
        Log::isShowLog = true;
        EngineFixture::TearDown();
    }

    // The bus and the queue; the start-up object too when asked.
    void MakeScene(bool withSetup = false) {
        if (withSetup) {
            setup = engine::GameObject::Create("GameSetup")->AddComponent<GameSetup>();
            setup->SetTimeSecondsInDay(86400);
            setup->TimeLocal().Setup(kLocalNow, false, 86400);
            setup->showLog = true;
            Log::isShowLog = true;
        }
        bus = engine::GameObject::Create("EventDispatcher")->AddComponent<EventDispatcher>();
        queue = engine::GameObject::Create("AutoSaveData")->AddComponent<AutoSaveData>();
    }

    // Frames as the game runs them, then the writer thread is waited for, so that a test sees
    // what the saves of those frames wrote and heard.
    void Step(int frames = 1) {
        EngineFixture::Step(frames);
        DataUtility::FinishWrites();
    }
    void StepSeconds(double seconds) {
        EngineFixture::StepSeconds(seconds);
        DataUtility::FinishWrites();
    }
    // One save, waited for: true when it was written.
    static bool SaveNow(bool canSaveCloud = false) {
        if (!DataUtility::SaveRoammingData(canSaveCloud)) return false;
        DataUtility::FinishWrites();
        return !DataUtility::LastSaveFailed();
    }

    std::string SavePath() const { return engine::FileSystem::Combine(dataDir(), "PlayerRoammingData.json"); }
    void WriteSave(const std::string& text) const { ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(SavePath(), text)); }
    std::string ReadText(const std::string& path) const {
        DataUtility::FinishWrites();
        std::string text;
        engine::FileSystem::ReadAllText(path, text);
        return text;
    }
    // The save file as JSON, in file order.
    engine::Json SavedJson() const { return engine::Json::parse(ReadText(SavePath())); }

    GameSetup* setup = nullptr;
    EventDispatcher* bus = nullptr;
    AutoSaveData* queue = nullptr;
};

}  // namespace hellas::test
