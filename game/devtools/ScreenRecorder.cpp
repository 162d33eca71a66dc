/*
 * Writes the screen to numbered PNG files from a coroutine that runs while a flag is set.
 * StartRecording makes a new folder, resets the count and starts the routine; StopRecording clears
 * the flag and stops it. A failed frame ends the routine from within. The folder and count stay
 * readable until the next successful start.
 */
#include "game/devtools/ScreenRecorder.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ScreenCapture.h"
#include "game/frame/TimeManager.h"

HELLAS_REGISTER_COMPONENT(ScreenRecorder, engine::Component)

bool ScreenRecorder::StartRecording() {
    if (recording_) return true;
    const std::string base = engine::FileSystem::Combine(engine::FileSystem::DataFolder(), folder);
    // Two recordings in one second get folders of their own.
    std::string path = engine::FileSystem::Combine(base, TimeManager::DeviceLocalNow().ToString("yyyyMMddHHmmss"));
    // The second recording in one second gets the suffix "-2", the third "-3"; the clock is read
    // again on each try.
    for (int n = 2; engine::FileSystem::Exists(path); ++n)
        path = engine::FileSystem::Combine(base, TimeManager::DeviceLocalNow().ToString("yyyyMMddHHmmss") + "-" +
                                                     std::to_string(n));
    std::string error;
    if (!engine::FileSystem::CreateDirectories(path, &error)) {
        engine::Debug::LogError("[Recorder] Cannot record into " + path + ": " + error);
        return false;
    }
    // Set only once the folder exists, so a failed start keeps the last recording's folder and
    // count. The flag goes up before the routine starts because the routine's loop tests it.
    recordingFolder_ = path;
    framesWritten_ = 0;
    recording_ = true;
    routine_ = StartCoroutine(IERecord());
    engine::Debug::Log("[Recorder] Recording into " + path);
    return true;
}

void ScreenRecorder::StopRecording() {
    if (!recording_) return;
    recording_ = false;
    StopCoroutine(routine_);
    engine::Debug::Log("[Recorder] Stopped, " + std::to_string(framesWritten_) + " frames in " + recordingFolder_);
}

void ScreenRecorder::OnDisable() {
    // The routine goes with the object; the recording goes with it.
    if (recording_) StopRecording();
}

engine::Routine ScreenRecorder::IERecord() {
    // A rate of zero or less gives a step of 0, which writes every drawn frame.
    const double step = framesPerSecond > 0.0f ? 1.0 / framesPerSecond : 0.0;
    double next = engine::Time::unscaledTime();
    engine::ScreenCapture::Image image;
    while (recording_) {
        co_await engine::WaitForEndOfFrame();
        if (engine::Time::unscaledTime() + 1e-9 < next) continue;
        // Counting from the due time keeps the average rate. At 10 frames a second, a frame due at
        // 2.0 and drawn at 2.03 leaves the next due at 2.1; drawn at 2.25, the next is due at
        // 2.35.
        next += step;
        // A slow frame does not owe a burst of frames afterwards.
        if (next < engine::Time::unscaledTime()) next = engine::Time::unscaledTime() + step;
        char name[16];
        std::snprintf(name, sizeof name, "%05d.png", framesWritten_ + 1);
        const std::string file = engine::FileSystem::Combine(recordingFolder_, name);
        std::string error;
        if (!engine::ScreenCapture::Read(0, 0, 1 << 16, 1 << 16, image, &error) ||
            !engine::ScreenCapture::WritePng(image, file, &error)) {
            engine::Debug::LogError("[Recorder] Frame " + file + " not written: " + error);
            // The routine ends itself here, so it clears the flag directly; a later StartRecording
            // then begins anew.
            recording_ = false;
            co_return;
        }
        ++framesWritten_;
    }
}
