/*
 * Listens for push tokens and messages from start to destroy. A token goes to the text and the
 * clipboard, a message only to the log.
 */
#include "game/devtools/FireTokenDebugText.h"

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Text.h"
#include "game/online/PushMessaging.h"

HELLAS_REGISTER_COMPONENT(FireTokenDebugText, engine::Component)

namespace {
using Handler = PushMessaging::Handler;
}

void FireTokenDebugText::Start() {
    PushMessaging::AddTokenReceived(Handler::Bind(this, &FireTokenDebugText::OnTokenReceived));
    PushMessaging::AddMessageReceived(Handler::Bind(this, &FireTokenDebugText::OnMessageReceived));
    subscribed_ = true;
}

void FireTokenDebugText::OnDestroy() {
    // Without a Start there are no handlers to take off.
    if (!subscribed_) return;
    // Binds the same object and methods as Start, so that the removal names the handlers added
    // there.
    PushMessaging::RemoveTokenReceived(Handler::Bind(this, &FireTokenDebugText::OnTokenReceived));
    PushMessaging::RemoveMessageReceived(Handler::Bind(this, &FireTokenDebugText::OnMessageReceived));
    subscribed_ = false;
}

void FireTokenDebugText::OnTokenReceived(const std::string& token) {
    // The text is optional; the token is copied either way.
    if (engine::Text* text = GetComponent<engine::Text>()) text->SetText("Token is copied\n" + token);
    engine::Clipboard::SetText(token);
}

void FireTokenDebugText::OnMessageReceived(const std::string& from) {
    engine::Debug::Log("Received a new message from: " + from);
}
