#pragma once
#include <functional>
#include <string>

#include "game/ui/Panel.h"

// The popup of a lost campaign battle (with a hint) or of an ended endless battle (with the
// best night count).
class PopupDefeat : public Panel {
    HELLAS_COMPONENT(PopupDefeat)
public:
    static void Reflect(engine::TypeBuilder<PopupDefeat>& t) { (void)t; }

    void Open(const std::string& hint, std::function<void()> onAgain, std::function<void()> onContinue);
    void OpenEndless(int bestNights, bool isNewBest, const std::string& nightTerm, const std::string& nightsTerm,
                     std::function<void()> onAgain, std::function<void()> onContinue);
};
