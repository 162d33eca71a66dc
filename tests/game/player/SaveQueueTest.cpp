/*
 * Drives the autosave queue and the writer thread behind it frame by frame, then judges the result
 * by the saved JSON, the number of log lines and the queue's pending count. Requests made through
 * DataUtility or the record wait as one entry in the queue until a tick of game time, a quit or a
 * scene unload writes them. The second fixture blocks the writer thread with a job of its own,
 * which separates the moment a save is accepted from the moment its file changes. A write's result
 * comes back to the main thread in a later frame, so tests step a frame before asking about
 * failure.
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/platform/FileWriter.h"
#include "game/player/PlayerDataFixture.h"

namespace {

using hellas::test::LogCapture;

// The tests count this line to learn how many saves were written, so it must match the logged text
// exactly.
constexpr const char* kSaved = "<b>Local PlayerRoammingData is Saved!</b>";

class SaveQueueTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        MakeScene();
        DataUtility::RoammingData();
        Step();  // the queue's first frame writes the first save
    }
    // The extra 0.05 seconds carries the clock past the last tick, so rounding in the frame steps
    // cannot leave it just short.
    void StepTicks(int ticks) { StepSeconds(AutoSaveData::TIME_DELTA * ticks + 0.05); }
};

TEST_F(SaveQueueTest, TenRequestsBetweenTwoTicksGiveOneWrite) {
    LogCapture log;
    PlayerRoammingData& record = DataUtility::RoammingData();
    for (int i = 0; i < 10; ++i) {
        record.SetMoney(record.Money() + 1);
        // Two requests per pass make twenty, through two entry points and with differing cloud
        // flags, yet they share one pending entry. Money starts at 100 and grows by 1 ten times,
        // hence 110 in the file.
        DataUtility::RequestSaveRoamingData(i % 2 == 0);
        record.Setting().RequestSaveRoamingData(false);
    }
    EXPECT_EQ(queue->PendingCount(), 1u);
    StepTicks(1);
    EXPECT_EQ(log.Count(kSaved), 1u);
    EXPECT_EQ(SavedJson()["money"], 110);
    StepTicks(2);
    EXPECT_EQ(log.Count(kSaved), 1u) << "nothing new to write";
}

TEST_F(SaveQueueTest, NothingIsWrittenWhileTheGameIsPaused) {
    LogCapture log;
    // Frames still run at scale zero, but the queue's clock counts game time and stands still, so
    // five seconds of stepping reach no tick.
    engine::Time::SetTimeScale(0.0f);
    PlayerRoammingData& record = DataUtility::RoammingData();
    record.SetMoney(500);
    record.RequestSaveRoamingData(true);
    StepSeconds(5.0);
    EXPECT_EQ(log.Count(kSaved), 0u);
    EXPECT_EQ(queue->PendingCount(), 1u);
    engine::Time::SetTimeScale(1.0f);
    StepTicks(1);
    EXPECT_EQ(log.Count(kSaved), 1u);
    EXPECT_EQ(SavedJson()["money"], 500);
}

TEST_F(SaveQueueTest, WhatIsQueuedIsWrittenAtQuit) {
    // With time stopped no tick can write the 640, so finding it in the file proves that the
    // shutdown did.
    engine::Time::SetTimeScale(0.0f);
    DataUtility::RoammingData().SetMoney(640);
    DataUtility::RequestSaveRoamingData(true);
    world().Shutdown();
    EXPECT_EQ(SavedJson()["money"], 640);
}

TEST_F(SaveQueueTest, WhatIsQueuedIsWrittenWhenTheQueuesSceneUnloads) {
    engine::Time::SetTimeScale(0.0f);
    DataUtility::RoammingData().SetExp(33);
    DataUtility::RequestSaveRoamingData(true);
    world().UnloadSceneNow(world().ActiveScene());
    EXPECT_EQ(SavedJson()["exp"], 33);
}

TEST_F(SaveQueueTest, WithoutAQueueRequestsAreDropped) {
    // The capture starts after the unload, so lines logged by the unload itself are not counted.
    // The queue's scene is gone from here on, and the test stays away from the fixture's queue
    // pointer.
    world().UnloadSceneNow(world().ActiveScene());
    LogCapture log;
    DataUtility::RoammingData().SetMoney(1);
    DataUtility::RequestSaveRoamingData(true);
    StepTicks(2);
    EXPECT_EQ(log.Count(kSaved), 0u);
}

TEST_F(SaveQueueTest, AnEmptyKeyIsRefused) {
    LogCapture log;
    // Locking the weak pointer gives shared ownership of the loaded record, which leaves the empty
    // key as the one bad argument.
    queue->AddStack("", DataUtility::LoadedRoammingData()->weak_from_this().lock(), true);
    EXPECT_TRUE(log.Contains("[SaveData] key null"));
    EXPECT_EQ(queue->PendingCount(), 0u);
}

// A record that asks for another save while it is being written.
class RequestingRecord : public RoamingDataBase {
public:
    explicit RequestingRecord(AutoSaveData* q) : queue(q) {}
    void SaveRoamingData(bool canSaveCloud) override {
        // Counted before the check below, so that the first write alone asks again. Without that
        // limit the record would queue itself at every tick.
        ++saves;
        RoamingDataBase::SaveRoamingData(canSaveCloud);
        // Same key as the entry being written: a queue that dropped the entry after the write
        // would lose this request. shared_from_this needs a record owned by a shared_ptr, which
        // the test's make_shared provides.
        if (saves == 1) queue->AddStack("user_data", shared_from_this(), true);
    }
    AutoSaveData* queue;
    int saves = 0;
};

TEST_F(SaveQueueTest, ARequestMadeDuringAWriteIsKeptForTheNextTick) {
    auto record = std::make_shared<RequestingRecord>(queue);
    queue->AddStack("user_data", record, true);
    StepTicks(1);
    EXPECT_EQ(record->saves, 1);
    EXPECT_EQ(queue->PendingCount(), 1u);
    StepTicks(1);
    EXPECT_EQ(record->saves, 2);
    EXPECT_EQ(queue->PendingCount(), 0u);
}

TEST_F(SaveQueueTest, PlayTimeGrowsByGameTimeBetweenSaves) {
    const double before = SavedJson()["totalTimePlayed"].get<double>();
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(3.0);  // paused time does not count
    engine::Time::SetTimeScale(1.0f);
    DataUtility::RequestSaveRoamingData(true);
    // Four ticks pass but one request is waiting, so the file is written at the first of them. The
    // difference is therefore one TIME_DELTA, not four, and the three paused seconds add nothing.
    StepTicks(4);
    const double after = SavedJson()["totalTimePlayed"].get<double>();
    EXPECT_NEAR(after - before, AutoSaveData::TIME_DELTA, 0.02) << "written at the first tick after the pause";
}

}  // namespace

namespace {

// The disk work of a save runs on the writer thread; the frame only serializes.
class SaveWriterTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        MakeScene();
        DataUtility::RoammingData();
        Step();
    }
    // Holds the writer thread until Release, so that what a save leaves to it can be seen.
    void HoldWriter() {
        // The job captures this fixture and uses its mutex, so it has to finish before the fixture
        // is destroyed.
        engine::FileWriter::Instance().Submit("test hold", [this] {
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
            return std::string();
        }, nullptr);
        // Returns once the job is running, not merely submitted, so a save made afterwards cannot
        // start before Release.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    void TearDown() override {
        // Comes before the base teardown, because a test that stops at a failed ASSERT would
        // otherwise leave the writer blocked. Releasing twice, or without a hold, does no harm.
        Release();
        PlayerDataFixture::TearDown();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    // Stays true once set, so a second HoldWriter in the same test would no longer block the
    // writer.
    bool released_ = false;
};

TEST_F(SaveWriterTest, ASaveReturnsBeforeItsFileIsWrittenAndOnlyTheNewestWaitingOneIsWritten) {
    const std::string before = ReadText(SavePath());
    HoldWriter();
    LogCapture log;
    PlayerRoammingData& record = DataUtility::RoammingData();
    record.SetMoney(1);
    // True means the save was accepted; its file cannot have been written while the writer is
    // held.
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    record.SetMoney(2);
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    std::string now;
    engine::FileSystem::ReadAllText(SavePath(), now);
    EXPECT_EQ(now, before) << "the frame did not wait for the disk";
    Release();
    DataUtility::FinishWrites();
    EXPECT_EQ(SavedJson()["money"], 2);
    EXPECT_EQ(log.Count(kSaved), 1u) << "the older save was replaced before it started";
}

TEST_F(SaveWriterTest, AFailedWriteComesBackThroughTheFrameAndAsksForTheNextSave) {
    engine::FileSystem::SetWriteFailureAfterBytesForTesting(8);
    LogCapture log;
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    while (!engine::FileWriter::Instance().Idle()) std::this_thread::yield();
    EXPECT_FALSE(DataUtility::LastSaveFailed()) << "the answer waits for the main thread";
    EXPECT_EQ(queue->PendingCount(), 0u);
    // The qualified name runs the engine fixture's own Step: one frame, in which the main thread
    // receives the failure and queues the retry.
    EngineFixture::Step();
    EXPECT_TRUE(DataUtility::LastSaveFailed());
    EXPECT_TRUE(log.Contains("[Data] The save file cannot be written, will try again"));
    EXPECT_EQ(queue->PendingCount(), 1u);
    // Lifted before the next tick, so the retry queued by the failure itself can succeed without a
    // new request.
    engine::FileSystem::SetWriteFailureAfterBytesForTesting(std::nullopt);
    StepSeconds(AutoSaveData::TIME_DELTA + 0.05);
    EXPECT_FALSE(DataUtility::LastSaveFailed());
    EXPECT_EQ(queue->PendingCount(), 0u);
}

}  // namespace
