#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace hellas::test {

// A fresh temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

// Captures log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::pair<engine::LogLevel, std::string>>& lines() const { return lines_; }
    bool Contains(const std::string& text) const;
    std::size_t Count(const std::string& text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

// Boots the engine headless with a fresh data folder and a resources root (the game's own by
// default), then lets a test load scenes, step frames or seconds and find objects.
class EngineFixture : public ::testing::Test {
public:
    // Run after every scene a test loads: the game's harness puts back what a scene's start-up
    // object changes for the whole process and tests rely on (the log switch).
    static inline std::function<void()> afterSceneLoad;

protected:
    void SetUp() override;
    void TearDown() override;

    // Use before loading anything: a resources root of the test's own (such as a TempDir).
    void UseResources(const std::string& root);
    static std::string GameResources();
    static std::string Fixtures();

    bool LoadScene(const std::string& name);
    // A new run of the game over the same data and settings folders: every scene and every object
    // kept across loads goes with the old world.
    void RestartWorld();
    void Step(int frames = 1);
    void StepSeconds(double seconds);
    engine::GameObject* Find(const std::string& path) const;
    template <class T>
    T* FindObject(bool includeInactive = false) const {
        return world_->FindObjectOfType<T>(includeInactive);
    }

    engine::World& world() { return *world_; }
    const std::string& dataDir() const { return data_->path(); }
    const std::string& configDir() const { return config_->path(); }

    float fixedDt = 1.0f / 60.0f;

private:
    std::unique_ptr<TempDir> data_;
    std::unique_ptr<TempDir> config_;  // so no test reads the developer's own settings file
    std::unique_ptr<engine::World> world_;
};

}  // namespace hellas::test
