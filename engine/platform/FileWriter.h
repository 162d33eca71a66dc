#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

// One background thread that does slow file work (writes, syncs, renames) in the order it was
// handed over, so that the frame never waits for a disk. Work under a key that has not started
// yet is replaced by newer work under the same key. What each piece of work reports comes back
// to the main thread: Collect runs the callbacks there.
class FileWriter {
public:
    // Runs on the writer thread; returns an error text, empty when it went well.
    using Work = std::function<std::string()>;
    // Runs on the main thread, in Collect, with what the work returned.
    using Done = std::function<void(const std::string& error)>;

    static FileWriter& Instance();
    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    // Finishes what is queued (a quit waits for the last write), without its callbacks.
    ~FileWriter();

    void Submit(const std::string& key, Work work, Done done);
    // Runs the callbacks of finished work; returns how many. Main thread only.
    std::size_t Collect();
    // Waits until nothing is queued or running, then collects.
    void Finish();
    bool Idle();

    // Called on the writer thread each time work has finished, so that the main thread can be
    // woken (a post to its queue). `owner` identifies who set it; ClearNotify by another owner
    // does nothing.
    void SetNotify(const void* owner, std::function<void()> notify);
    void ClearNotify(const void* owner);

private:
    struct Job {
        std::string key;
        Work work;
        Done done;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> pending_;
    bool running_ = false;
    bool stop_ = false;
    std::vector<std::pair<Done, std::string>> completed_;
    std::thread thread_;

    std::mutex notifyMutex_;
    const void* notifyOwner_ = nullptr;
    std::function<void()> notify_;
};

}  // namespace engine
