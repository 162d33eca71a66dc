#pragma once
#include <functional>

#include "game/ui/Panel.h"

// The popup of a won campaign battle: it pays the stage's coins and experience.
class PopupVictory : public Panel {
    HELLAS_COMPONENT(PopupVictory)
public:
    static void Reflect(engine::TypeBuilder<PopupVictory>& t) { (void)t; }

    void Open(int gold, int exp, std::function<void()> onContinue);
    // Shown by the battle's end right after Open, with the stage's best time.
    void ShowBestScore(const std::string& text);
};
