#pragma once
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"

// The tester's screenshot: at the end of the frame, the `width` x `height` rectangle from the
// bottom-left corner (cut to the drawn frame) as an RGB PNG, "Capture<yyyyMMddHHmmss>.png" in the
// data folder. A shot that cannot be taken or written is logged.
class CaptureScreen : public engine::Component {
    HELLAS_COMPONENT(CaptureScreen)
public:
    static void Reflect(engine::TypeBuilder<CaptureScreen>& t) {
        t.Field("width", &CaptureScreen::width).Field("height", &CaptureScreen::height).Field("button", &CaptureScreen::button);
    }

    std::int32_t width = 1920;
    std::int32_t height = 1080;
    // The control that takes a shot, if the scene binds one.
    engine::Handle<engine::Button> button;

    void CaptureScreenShot();
    // The file the next shot taken now would go to.
    static std::string FilePath();
    // The last file written; empty before the first.
    const std::string& LastFile() const { return lastFile_; }

protected:
    void Start() override;

private:
    engine::Routine IECapture();

    std::string lastFile_;
};
