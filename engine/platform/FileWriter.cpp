/*
 * Hands file work from the main thread to one writer thread and carries the results back. Submit
 * queues or replaces work under mutex_, Run takes it from the front and stores each error text,
 * and Collect later calls the callbacks on the caller's thread. A second mutex guards the wake-up
 * hook, so that running it does not hold up the queue.
 */
#include "engine/platform/FileWriter.h"

#include <utility>

namespace engine {

FileWriter& FileWriter::Instance() {
    static FileWriter writer;
    return writer;
}

FileWriter::~FileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// A replacement keeps its place in the queue: A, B, then a newer A runs as newer A, B. A job
// already running has left pending_, so new work under its key queues behind it.
void FileWriter::Submit(const std::string& key, Work work, Done done) {
    Job older;  // freed outside the lock
    {
        std::lock_guard lock(mutex_);
        bool replaced = false;
        for (Job& job : pending_) {
            if (job.key != key) continue;
            // Not started: the newer work is all that needs doing, and the older one's
            // callback has nothing to report.
            older.work = std::exchange(job.work, std::move(work));
            older.done = std::exchange(job.done, std::move(done));
            replaced = true;
            break;
        }
        if (!replaced) pending_.push_back({key, std::move(work), std::move(done)});
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        // Tested on pending_ and not on stop_, so a stop request still drains the queue first.
        if (pending_.empty()) return;  // stopping, and everything is written
        Job job = std::move(pending_.front());
        pending_.pop_front();
        running_ = true;
        lock.unlock();
        std::string error;
        try {
            error = job.work();
        } catch (const std::exception& e) {
            error = e.what();
        }
        lock.lock();
        running_ = false;
        // Stored under the same lock that clears running_, and before the notification, so a woken
        // main thread or Finish finds the result.
        completed_.emplace_back(std::move(job.done), std::move(error));
        if (pending_.empty()) idle_.notify_all();
        lock.unlock();
        {
            // Held during the call, so once ClearNotify returns, the old hook is no longer
            // running. The hook must not call SetNotify or ClearNotify itself, as this mutex is
            // not recursive.
            std::lock_guard notifyLock(notifyMutex_);
            if (notify_) notify_();
        }
        lock.lock();
    }
}

std::size_t FileWriter::Collect() {
    std::vector<std::pair<Done, std::string>> done;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that callbacks run unlocked and may call Submit.
        done.swap(completed_);
    }
    for (auto& [callback, error] : done)
        if (callback) callback(error);
    return done.size();
}

// Must not be called from inside a piece of work: running_ would stay true and the wait would not
// end.
void FileWriter::Finish() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return pending_.empty() && !running_; });
    }
    Collect();
}

bool FileWriter::Idle() {
    std::lock_guard lock(mutex_);
    return pending_.empty() && !running_;
}

void FileWriter::SetNotify(const void* owner, std::function<void()> notify) {
    std::lock_guard lock(notifyMutex_);
    notifyOwner_ = owner;
    notify_ = std::move(notify);
}

void FileWriter::ClearNotify(const void* owner) {
    std::lock_guard lock(notifyMutex_);
    if (notifyOwner_ != owner) return;
    notifyOwner_ = nullptr;
    notify_ = nullptr;
}

}  // namespace engine
