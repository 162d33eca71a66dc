#pragma once
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/panels/Panel.h"

// The popup of a lost campaign battle (with a hint) or of an ended endless battle (with the
// best night count).
class PopupDefeat : public Panel {
    HELLAS_COMPONENT(PopupDefeat)
public:
    static void Reflect(engine::TypeBuilder<PopupDefeat>& t) {
        t.Field("textTitle", &PopupDefeat::textTitle)
            .Field("textSuggest", &PopupDefeat::textSuggest)
            .Field("textBestScore", &PopupDefeat::textBestScore)
            .Field("buttonAgain", &PopupDefeat::buttonAgain)
            .Field("buttonContinue", &PopupDefeat::buttonContinue);
    }

    static constexpr float kEmberDelay = 1.0f;

    engine::Handle<engine::Text> textTitle;
    engine::Handle<engine::Text> textSuggest;
    engine::Handle<engine::Text> textBestScore;
    engine::Handle<engine::Button> buttonAgain;
    engine::Handle<engine::Button> buttonContinue;

    void Open(const std::string& hint, std::function<void()> onAgain, std::function<void()> onContinue);
    void OpenEndless(int bestNights, bool isNewBest, const std::string& nightTerm, const std::string& nightsTerm,
                     std::function<void()> onAgain, std::function<void()> onContinue);

    // The hint or the best-score text, whichever form is open.
    const std::string& ShownText() const { return shownText; }
    // Through an interstitial when one is ready.
    void ClickAgain();
    void ClickContinue();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind(std::function<void()> onAgain, std::function<void()> onContinue);
    engine::Routine DelayedShowFX();

    std::string shownText;
    std::function<void()> cbAgain;
    std::function<void()> cbContinue;
    engine::RoutineHandle fxRoutine;
};
