/*
 * Shows one popup as a message, a reward or a yes/no question, and queues openings that arrive
 * while it is busy. Each opening passes Defer, lays out its form, stores its callbacks, binds its
 * buttons and plays the show animation. A click goes to Answer, which hides the popup, runs the
 * chosen callback and starts the next queued opening. While enabled, the popup keeps the home
 * screen and troop input switched off.
 */
#include "game/panels/PopupMessage.h"

#include <cctype>

#include "engine/text/StringFormat.h"
#include "game/frame/GameLocalize.h"
#include "game/panels/IMenuScreens.h"
#include "game/units/DynamicUnit.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"

HELLAS_REGISTER_COMPONENT(PopupMessage, Panel)

namespace {
// Captions are upper-cased letter by letter; text that is not plain ASCII is kept as written.
std::string Upper(std::string text) {
    // toupper is defined only for unsigned char values and EOF; without the inner cast, a byte
    // above 127 could arrive as a negative number.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void SetShown(const auto& handle, bool shown) {
    if (auto* c = handle.Get()) c->gameObject()->SetActive(shown);
}
}  // namespace

std::string PopupMessage::TitleText(const std::string& title, const std::string& message) {
    // "Hi" with no message gives "<b>Hi</b>"; with a message, that follows on a second line.
    return message.empty() ? engine::Format("<b>{0}</b>", title) : engine::Format("<b>{0}</b>\n{1}", title, message);
}

bool PopupMessage::Defer(std::function<void()> opening) {
    // Busy means active or still answering; the second part matters when a callback deactivates
    // the popup itself. True tells the caller to return at once, as its opening is now queued.
    if (!gameObject()->activeSelf() && !answering_) return false;
    queued_.push_back(std::move(opening));
    return true;
}

// Each part is switched on or off explicitly, so nothing of the previous form stays visible. A
// reward writes to the gift label instead of the message text, and a question swaps the single
// button for the pair.
void PopupMessage::Layout(Form form, const std::string& text) {
    shownText_ = text;
    const bool reward = form == Form::Reward;
    SetShown(textMsg, !reward);
    if (giftsGo) giftsGo->SetActive(reward);
    if (engine::Text* target = reward ? giftsLb.Get() : textMsg.Get()) target->SetText(text);
    const bool question = form == Form::Question;
    SetShown(singleButton, !question);
    for (const auto& b : multiButtons) SetShown(b, question);
}

void PopupMessage::Bind(engine::Button* button, void (PopupMessage::*handler)(), const std::string& caption) {
    if (!button) return;
    // Listeners add up, so this relies on OnDisable having removed those of the opening before.
    button->onClick.AddListener(engine::Delegate<void()>::Bind(this, handler));
    if (engine::Text* text = button->caption()) text->SetText(caption);
}

void PopupMessage::Open(const std::string& title, const std::string& message, const std::string& buttonCap,
                        std::function<void()> onClose) {
    // The lambda copies the arguments, since the caller's strings may be gone when the queue gets
    // to it. The replayed call passes Defer again and finds the popup free.
    if (Defer([=, this] { Open(title, message, buttonCap, onClose); })) return;
    Layout(Form::Message, TitleText(title, message));
    onClose_ = std::move(onClose);
    // Only a caption given by the caller is upper-cased; the localized default is used as it is.
    shownCaption_ = buttonCap.empty() ? GameLocalize::GetText("CLOSE") : Upper(buttonCap);
    Bind(singleButton.Get(), &PopupMessage::ClickButton, shownCaption_);
    engine::Handle<PopupMessage> self(this);
    // This uses ShowAnim directly, so SetData and Show are not called. The handle covers a popup
    // destroyed before the animation ends.
    ShowAnim([self] {
        if (self) self->gameObject()->SetActive(true);
    });
}

void PopupMessage::Open(const std::string& title, const std::string& message, const ListBaseItem& items,
                        const std::string& buttonCap, std::function<void()> onClose) {
    if (Defer([=, this] { Open(title, message, items, buttonCap, onClose); })) return;
    Layout(Form::Reward, TitleText(title, message));
    onClose_ = std::move(onClose);
    shownCaption_ = buttonCap.empty() ? GameLocalize::GetText("CLOSE") : Upper(buttonCap);
    Bind(singleButton.Get(), &PopupMessage::ClickButton, shownCaption_);
    const std::vector<BaseItem>& rewards = items.Items();
    // The loop runs over slots, not rewards: with 3 slots and 2 rewards, the third slot is
    // switched off.
    for (std::size_t i = 0; i < itemsUI.size(); ++i) {
        BasicItemUI* slot = itemsUI[i].Get();
        if (!slot) continue;
        slot->SetActive(i < rewards.size());
        if (i < rewards.size()) slot->SetData(rewards[i]);
    }
    engine::Handle<PopupMessage> self(this);
    ShowAnim([self] {
        if (self) self->gameObject()->SetActive(true);
    });
}

void PopupMessage::OpenYesNo(const std::string& title, const std::string& message, const std::string& buttonYesCap,
                             std::function<void()> onClickYes, const std::string& buttonNoCap,
                             std::function<void()> onClickNo) {
    if (Defer([=, this] { OpenYesNo(title, message, buttonYesCap, onClickYes, buttonNoCap, onClickNo); })) return;
    Layout(Form::Question, TitleText(title, message));
    onYes_ = std::move(onClickYes);
    onNo_ = std::move(onClickNo);
    shownCaption_.clear();
    // The first button is yes and the second no; a list with fewer buttons binds only what it has.
    if (!multiButtons.empty())
        Bind(multiButtons[0].Get(), &PopupMessage::ClickYes,
             buttonYesCap.empty() ? Upper(GameLocalize::GetText("YES")) : Upper(buttonYesCap));
    if (multiButtons.size() > 1)
        Bind(multiButtons[1].Get(), &PopupMessage::ClickNo,
             buttonNoCap.empty() ? Upper(GameLocalize::GetText("NO")) : Upper(buttonNoCap));
    engine::Handle<PopupMessage> self(this);
    ShowAnim([self] {
        if (self) self->gameObject()->SetActive(true);
    });
}

void PopupMessage::ClickButton() { Answer(&PopupMessage::onClose_); }
void PopupMessage::ClickYes() { Answer(&PopupMessage::onYes_); }
void PopupMessage::ClickNo() { Answer(&PopupMessage::onNo_); }

// The member pointer lets the three click handlers share one path; the callback itself is read
// only when the hide animation ends.
void PopupMessage::Answer(std::function<void()> PopupMessage::*which) {
    // A second press during the hide animation answers nothing more.
    if (answering_) return;
    answering_ = true;
    engine::Handle<PopupMessage> self(this);
    HideAnim([self, which] {
        PopupMessage* p = self.Get();
        if (!p) return;
        // The callback belongs to this opening; an opening made from inside it waits its turn.
        std::function<void()> callback = std::move(p->*which);
        // The chosen callback already sits in a local, so it survives this. Clearing all three
        // keeps an unchosen answer from reaching the next opening.
        p->onClose_ = p->onYes_ = p->onNo_ = nullptr;
        if (callback) callback();
        // The callback may have destroyed the popup, so `p` is not touched again before this
        // check.
        if (!self) return;
        // Both this and the deactivation must come before OpenNext: it does nothing while the
        // popup is active, and with the flag still set Defer would put the opening back in the
        // queue. Deactivating also unbinds the old buttons before new ones are bound.
        p->answering_ = false;
        p->gameObject()->SetActive(false);
        p->OpenNext();
    });
}

void PopupMessage::OpenNext() {
    if (queued_.empty() || gameObject()->activeSelf()) return;
    // Taken off the queue before it runs, so the opening is not replayed. One call starts one
    // opening; the rest wait for the next close.
    std::function<void()> next = std::move(queued_.front());
    queued_.pop_front();
    next();
}

// Panel::Close calls this after deactivating, so the queue also moves on when the popup is closed
// without an answer.
void PopupMessage::Hide() { OpenNext(); }

void PopupMessage::OnEnable() {
    Panel::OnEnable();
    IMenuScreens* menu = IMenuScreens::Current();
    engine::Component* home = menu ? menu->HomeScreen() : nullptr;
    // A home screen that is already off is neither touched nor remembered.
    if (home && home->enabled()) {
        home->SetEnabled(false);
        homeOff_.Reset(home);
    }
    TroopInputController* input = TroopInputController::Instance();
    if (input && input->enabled()) {
        input->SetEnabled(false);
        troopInputOff_.Reset(input);
    }
}

void PopupMessage::OnDisable() {
    Panel::OnDisable();
    // Each opening binds its buttons anew; if old listeners stayed, one click would run the
    // handlers of earlier openings too.
    if (singleButton) singleButton->onClick.RemoveAllListeners();
    for (const auto& b : multiButtons)
        if (b) b->onClick.RemoveAllListeners();
    // Only what this popup switched off comes back on: troop input that the battle's end turned
    // off stays off.
    if (engine::Component* home = homeOff_.Get()) home->SetEnabled(true);
    if (engine::Component* input = troopInputOff_.Get()) input->SetEnabled(true);
    // Forgotten once restored, so a later closing can't switch on something that was already off
    // when the popup opened.
    homeOff_.Reset(nullptr);
    troopInputOff_.Reset(nullptr);
}
