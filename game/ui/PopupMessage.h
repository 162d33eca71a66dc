#pragma once
#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

// The scene's one shared message popup: a bold title over an optional message and one button.
class PopupMessage : public Panel {
    HELLAS_COMPONENT(PopupMessage)
public:
    static void Reflect(engine::TypeBuilder<PopupMessage>& t) {
        t.Field("singleButton", &PopupMessage::singleButton).Field("textMsg", &PopupMessage::textMsg);
    }

    engine::Handle<engine::Button> singleButton;
    engine::Handle<engine::Text> textMsg;

    // The caption is `buttonCap` in upper case, or the term "CLOSE" when it is empty; `onClose`
    // runs when the button closes the popup.
    void Open(const std::string& title, const std::string& message, const std::string& buttonCap = {},
              std::function<void()> onClose = {});

    // The question form: yes and no each run their callback and close the popup.
    void OpenYesNo(const std::string& title, const std::string& message, const std::string& buttonYesCap = {},
                   std::function<void()> onClickYes = {}, const std::string& buttonNoCap = {},
                   std::function<void()> onClickNo = {});
    void ClickYes();
    void ClickNo();

    // "<b>title</b>", with "\nmessage" behind it when there is one.
    static std::string TitleText(const std::string& title, const std::string& message);

    const std::string& ShownText() const { return shownText_; }
    const std::string& ShownCaption() const { return shownCaption_; }
    // What the button does; a click on the button runs it.
    void ClickButton();

protected:
    void OnDisable() override;

private:
    std::function<void()> onClose_;
    std::function<void()> onClickYes_;
    std::function<void()> onClickNo_;
    std::string shownText_;
    std::string shownCaption_;
};
