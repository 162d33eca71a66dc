#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

// Shows the push-messaging token on its own text and copies it to the clipboard, for testers
// who need to aim a message at this device; a desktop never receives one.
class FireTokenDebugText : public engine::Component {
    HELLAS_COMPONENT(FireTokenDebugText)
public:
    static void Reflect(engine::TypeBuilder<FireTokenDebugText>&) {}

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const std::string& from);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
