#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/data/BaseItem.h"
#include "game/panels/BasicItemUI.h"
#include "game/panels/Panel.h"

// The scene's one shared message popup, in three forms: a message with one button, rewards
// drawn as item icons with one button, and a yes-or-no question. While it is up, taps do not
// reach the home screen or the battle's troop input behind it.
class PopupMessage : public Panel {
    HELLAS_COMPONENT(PopupMessage)
public:
    static void Reflect(engine::TypeBuilder<PopupMessage>& t) {
        t.Field("singleButton", &PopupMessage::singleButton)
            .Field("multiButtons", &PopupMessage::multiButtons)
            .Field("textMsg", &PopupMessage::textMsg)
            .Field("itemsUI", &PopupMessage::itemsUI)
            .Field("giftsLb", &PopupMessage::giftsLb)
            .Field("giftsGo", &PopupMessage::giftsGo);
    }

    engine::Handle<engine::Button> singleButton;
    // 0 is yes, 1 is no.
    std::vector<engine::Handle<engine::Button>> multiButtons;
    engine::Handle<engine::Text> textMsg;
    std::vector<engine::Handle<BasicItemUI>> itemsUI;
    engine::Handle<engine::Text> giftsLb;
    engine::Handle<engine::GameObject> giftsGo;

    using Panel::Open;
    // The caption is `buttonCap` in upper case, or the term "CLOSE" when it is empty; `onClose`
    // runs when the button closes the popup.
    void Open(const std::string& title, const std::string& message, const std::string& buttonCap = {},
              std::function<void()> onClose = {});
    // Rewards beyond the number of icon slots are not shown.
    void Open(const std::string& title, const std::string& message, const ListBaseItem& items,
              const std::string& buttonCap = {}, std::function<void()> onClose = {});
    // Empty captions read the terms "YES" and "NO".
    void OpenYesNo(const std::string& title, const std::string& message, const std::string& buttonYesCap = {},
                   std::function<void()> onClickYes = {}, const std::string& buttonNoCap = {},
                   std::function<void()> onClickNo = {});

    // "<b>title</b>", with "\nmessage" behind it when there is one.
    static std::string TitleText(const std::string& title, const std::string& message);

    const std::string& ShownText() const { return shownText_; }
    const std::string& ShownCaption() const { return shownCaption_; }
    // What the single button does; a click on it runs this.
    void ClickButton();
    void ClickYes();
    void ClickNo();
    // Openings that came while the popup was up, each shown when the one before has closed.
    std::size_t QueuedOpenings() const { return queued_.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Hide() override;

private:
    enum class Form { Message, Reward, Question };
    // An opening while the popup is up waits, so one press never answers two openings.
    bool Defer(std::function<void()> opening);
    void Layout(Form form, const std::string& text);
    void Bind(engine::Button* button, void (PopupMessage::*handler)(), const std::string& caption);
    void Answer(std::function<void()> PopupMessage::*which);
    void OpenNext();

    std::function<void()> onClose_;
    std::function<void()> onYes_;
    std::function<void()> onNo_;
    std::deque<std::function<void()>> queued_;
    bool answering_ = false;
    std::string shownText_;
    std::string shownCaption_;
    // What this popup switched off, to switch back on.
    engine::Handle<engine::Component> homeOff_;
    engine::Handle<engine::Component> troopInputOff_;
};
