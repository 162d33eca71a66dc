#pragma once
#include "engine/core/GameObject.h"

// The step-driven tutorial runner, kept across scene loads.
class Tutorial : public engine::Component {
    HELLAS_COMPONENT(Tutorial)
public:
    static Tutorial* Instance() { return instance_.Get(); }
    // True while a tutorial step runs; other parts hold back popups and escape handling.
    static bool IsDoing() { return isDoing_; }

protected:
    void Awake() override;

private:
    static inline engine::Handle<Tutorial> instance_;
    static inline bool isDoing_ = false;
};
