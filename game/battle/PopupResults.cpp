#include "game/battle/PopupDefeat.h"
#include "game/battle/PopupVictory.h"

HELLAS_REGISTER_COMPONENT(PopupVictory, Panel)
HELLAS_REGISTER_COMPONENT(PopupDefeat, Panel)

void PopupVictory::Open(int gold, int exp, std::function<void()> onContinue) {
    (void)gold;
    (void)exp;
    (void)onContinue;
    SetActive(true);
}
void PopupVictory::ShowBestScore(const std::string& text) { (void)text; }

void PopupDefeat::Open(const std::string& hint, std::function<void()> onAgain, std::function<void()> onContinue) {
    (void)hint;
    (void)onAgain;
    (void)onContinue;
    SetActive(true);
}
void PopupDefeat::OpenEndless(int bestNights, bool isNewBest, const std::string& nightTerm,
                              const std::string& nightsTerm, std::function<void()> onAgain,
                              std::function<void()> onContinue) {
    (void)bestNights;
    (void)isNewBest;
    (void)nightTerm;
    (void)nightsTerm;
    (void)onAgain;
    (void)onContinue;
    SetActive(true);
}
