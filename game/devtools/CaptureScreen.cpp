/*
 * Takes a screenshot in a routine started by the button or by a direct call. The routine waits for
 * the frame's end, reads the pixels, then writes the file, and a failed step skips the ones after
 * it.
 */
#include "game/devtools/CaptureScreen.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ScreenCapture.h"
#include "game/frame/TimeManager.h"

HELLAS_REGISTER_COMPONENT(CaptureScreen, engine::Component)

void CaptureScreen::Start() {
    if (engine::Button* b = button.Get())
        b->onClick.AddListener(engine::Delegate<void()>::Bind(this, &CaptureScreen::CaptureScreenShot));
}

void CaptureScreen::CaptureScreenShot() { StartCoroutine(IECapture()); }

std::string CaptureScreen::FilePath() {
    // 24-hour time, so 01:00 and 13:00 of one day do not share a name.
    return engine::FileSystem::DataFolder() + "/Capture" + TimeManager::DeviceLocalNow().ToString("yyyyMMddHHmmss") +
           ".png";
}

engine::Routine CaptureScreen::IECapture() {
    // The pixels are read only once the frame has been drawn.
    co_await engine::WaitForEndOfFrame();
    engine::ScreenCapture::Image image;
    std::string error;
    // Named once, so the file written, the error text and lastFile_ agree.
    const std::string file = FilePath();
    if (!engine::ScreenCapture::Read(0, 0, width, height, image, &error))
        engine::Debug::LogError("[Capture] No screenshot taken: " + error);
    else if (!engine::ScreenCapture::WritePng(image, file, &error))
        engine::Debug::LogError("[Capture] Screenshot " + file + " not written: " + error);
    else
        lastFile_ = file;
    co_await engine::WaitForEndOfFrame();
}
