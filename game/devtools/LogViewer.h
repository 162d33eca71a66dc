#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"

// The in-game log that show-log shows: the last `maxLines` messages of the log, newest at the
// bottom, warnings and errors in colour. Messages may come from any thread; the text is written
// in the frame after.
class LogViewer : public engine::Component {
    HELLAS_COMPONENT(LogViewer)
public:
    static void Reflect(engine::TypeBuilder<LogViewer>& t) {
        t.Field("text", &LogViewer::text).Field("maxLines", &LogViewer::maxLines).Field("maxLineLength", &LogViewer::maxLineLength);
    }

    engine::Handle<engine::Text> text;
    std::int32_t maxLines = 12;
    // Longer messages are cut, so one long answer does not fill the screen.
    std::int32_t maxLineLength = 160;

    ~LogViewer() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // What the listener fills; shared with it, so a message logged on another thread while
    // this viewer goes away lands in memory that is still there.
    struct Inbox {
        std::mutex mutex;
        std::deque<std::string> lines;
        std::size_t maxLines = 12;
        std::size_t maxLineLength = 160;
        bool changed = false;
        void Add(engine::LogLevel level, std::string_view message);
    };

    std::uint64_t listener_ = 0;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
};
