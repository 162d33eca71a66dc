#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"

// A tester's screen recorder: while recording, the drawn frame is written as numbered PNG files
// ("00001.png" on) into a new folder "<data folder>/<folder>/<yyyyMMddHHmmss>", at most
// `framesPerSecond` frames a second of real time, so a paused game records too. A frame that
// cannot be read or written is logged and ends the recording.
class ScreenRecorder : public engine::Component {
    HELLAS_COMPONENT(ScreenRecorder)
public:
    static void Reflect(engine::TypeBuilder<ScreenRecorder>& t) {
        t.Field("framesPerSecond", &ScreenRecorder::framesPerSecond).Field("folder", &ScreenRecorder::folder);
    }

    float framesPerSecond = 10.0f;
    std::string folder = "Recordings";

    bool IsRecording() const { return recording_; }
    // False, with a logged error, when the folder cannot be made.
    bool StartRecording();
    void StopRecording();
    // The folder of the current or last recording; empty before the first.
    const std::string& RecordingFolder() const { return recordingFolder_; }
    int FramesWritten() const { return framesWritten_; }

protected:
    void OnDisable() override;

private:
    engine::Routine IERecord();

    bool recording_ = false;
    std::string recordingFolder_;
    int framesWritten_ = 0;
    engine::RoutineHandle routine_;
};
