/*
 * Runs a shared message popup in two forms, one closing button or a yes/no question. Each opening
 * stores its text, caption and callbacks and then activates the object; each click takes its
 * callback out of the members, runs it and deactivates the object. The single button's listener
 * lasts for one opening: Open adds it and OnDisable removes it. Opening a question hides that
 * button and drops the close callback left by an earlier message.
 */
#include "game/ui/PopupMessage.h"

#include <cctype>

#include "engine/text/StringFormat.h"
#include "game/frame/GameLocalize.h"

HELLAS_REGISTER_COMPONENT(PopupMessage, Panel)

namespace {
// Captions are upper-cased letter by letter; text that is not plain ASCII is kept as written.
std::string Upper(std::string text) {
    // std::toupper is undefined for negative values other than EOF, so each char passes through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

std::string PopupMessage::TitleText(const std::string& title, const std::string& message) {
    return message.empty() ? engine::Format("<b>{0}</b>", title) : engine::Format("<b>{0}</b>\n{1}", title, message);
}

void PopupMessage::Open(const std::string& title, const std::string& message, const std::string& buttonCap,
                        std::function<void()> onClose) {
    shownText_ = TitleText(title, message);
    if (textMsg) {
        textMsg->gameObject()->SetActive(true);
        textMsg->SetText(shownText_);
    }
    shownCaption_ = buttonCap.empty() ? GameLocalize::GetText("CLOSE") : Upper(buttonCap);
    onClose_ = std::move(onClose);
    if (singleButton) {
        singleButton->gameObject()->SetActive(true);
        singleButton->onClick.AddListener(engine::Delegate<void()>::Bind(this, &PopupMessage::ClickButton));
        if (engine::Text* caption = singleButton->caption()) caption->SetText(shownCaption_);
    }
    gameObject()->SetActive(true);
}

void PopupMessage::OpenYesNo(const std::string& title, const std::string& message, const std::string& buttonYesCap,
                             std::function<void()> onClickYes, const std::string& buttonNoCap,
                             std::function<void()> onClickNo) {
    shownText_ = TitleText(title, message);
    if (textMsg) {
        textMsg->gameObject()->SetActive(true);
        textMsg->SetText(shownText_);
    }
    // Open switches this button on again, so the two forms can follow each other on the same
    // object.
    if (singleButton) singleButton->gameObject()->SetActive(false);
    shownCaption_ = (buttonYesCap.empty() ? GameLocalize::GetText("YES") : Upper(buttonYesCap)) + "/" +
                    (buttonNoCap.empty() ? GameLocalize::GetText("NO") : Upper(buttonNoCap));
    onClose_ = nullptr;
    onClickYes_ = std::move(onClickYes);
    onClickNo_ = std::move(onClickNo);
    gameObject()->SetActive(true);
}

void PopupMessage::ClickYes() {
    // Both answers are emptied before the chosen one runs, so one question cannot be answered
    // twice.
    std::function<void()> yes = std::move(onClickYes_);
    onClickYes_ = onClickNo_ = nullptr;
    if (yes) yes();
    gameObject()->SetActive(false);
}

void PopupMessage::ClickNo() {
    std::function<void()> no = std::move(onClickNo_);
    onClickYes_ = onClickNo_ = nullptr;
    if (no) no();
    gameObject()->SetActive(false);
}

void PopupMessage::ClickButton() {
    // The callback belongs to this opening; a new opening from inside it keeps its own.
    std::function<void()> onClose = std::move(onClose_);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    onClose_ = nullptr;
    if (onClose) onClose();
    gameObject()->SetActive(false);
}

void PopupMessage::OnDisable() {
    Panel::OnDisable();
    // Without this, a second opening would leave two listeners on the button and one click would
    // run ClickButton twice.
    if (singleButton) singleButton->onClick.RemoveAllListeners();
}
