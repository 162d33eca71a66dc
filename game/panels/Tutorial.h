#pragma once
#include "engine/core/GameObject.h"

// The step-driven tutorial runner, kept across scene loads.
class Tutorial : public engine::Component {
    HELLAS_COMPONENT(Tutorial)
public:
    static Tutorial* Instance() { return instance_.Get(); }
    // True while a tutorial step runs; other parts hold back popups and escape handling.
    static bool IsDoing() { return isDoing_; }
    // Set while a step is on screen; tests stand in for the steps.
    static void SetIsDoing(bool doing) { isDoing_ = doing; }

    // Resumes from the saved checkpoint: whatever the runner was doing stops. Called once per menu
    // start by the home screen.
    void ReloadTutorial();
    int ReloadCount() const { return reloadCount_; }

protected:
    void Awake() override;

private:
    int reloadCount_ = 0;
    static inline engine::Handle<Tutorial> instance_;
    static inline bool isDoing_ = false;
};
