/*
 * Carries log messages from the logging thread to a text on screen. While the component is
 * enabled, a LogFeed listener queues each message in the inbox under its mutex; Update joins the
 * queued lines and writes them only when something was added.
 */
#include "game/devtools/LogViewer.h"

#include <algorithm>

#include "engine/core/LogFeed.h"

HELLAS_REGISTER_COMPONENT(LogViewer, engine::Component)

LogViewer::~LogViewer() {
    if (listener_ != 0) engine::LogFeed::Remove(listener_);
}

void LogViewer::OnEnable() {
    {
        // The listener reads these limits under the same lock. A setting of 0 or less becomes 1,
        // since a negative one would turn into a huge size_t.
        std::lock_guard lock(inbox_->mutex);
        inbox_->maxLines = static_cast<std::size_t>(std::max(maxLines, 1));
        inbox_->maxLineLength = static_cast<std::size_t>(std::max(maxLineLength, 1));
    }
    if (listener_ == 0)
        listener_ = engine::LogFeed::Add(
            [inbox = inbox_](engine::LogLevel level, std::string_view message) { inbox->Add(level, message); });
}

void LogViewer::OnDisable() {
    if (listener_ != 0) engine::LogFeed::Remove(listener_);
    listener_ = 0;
}

void LogViewer::Inbox::Add(engine::LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex);
    // Cutting comes before the colour tags are added, so it can never remove a closing tag.
    std::string line(message.substr(0, maxLineLength));
    // One message, one line; and no text of the message may open a tag.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '<', '(');
    if (level == engine::LogLevel::Warning) line = "<color=#FFD24D>" + line + "</color>";
    else if (level != engine::LogLevel::Info) line = "<color=#FF6B5E>" + line + "</color>";
    lines.push_back(std::move(line));
    while (lines.size() > maxLines) lines.pop_front();
    changed = true;
}

void LogViewer::Update() {
    std::string joined;
    {
        std::lock_guard lock(inbox_->mutex);
        if (!inbox_->changed) return;
        inbox_->changed = false;
        for (const std::string& l : inbox_->lines) {
            if (!joined.empty()) joined += '\n';
            joined += l;
        }
    }
    if (engine::Text* t = text.Get()) t->SetText(joined);
}
