/*
 * Runs a one-line text editor on top of a label, an optional placeholder and a caret image. The
 * code points in chars_ are what gets edited, caret_ is an index into them, and text_ is their
 * UTF-8 form, so an edit is followed by Encode and ShowValue. A press or click gives the field
 * focus; Update then applies typing, line ends, caret keys and presses elsewhere, in that order.
 * LateUpdate places and blinks the caret after those changes. Blur is the shared way out of
 * editing.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(InputField, Selectable)

namespace {
// The character limit counts UTF-16 units, so a code point beyond 0xFFFF, such as an emoji, uses
// up two.
std::size_t Utf16Units(char32_t c) { return c >= 0x10000 ? 2 : 1; }

std::size_t Utf16Units(const std::u32string& s) {
    std::size_t n = 0;
    for (char32_t c : s) n += Utf16Units(c);
    return n;
}

std::string ToUtf8(const std::u32string& s, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count && i < s.size(); ++i) TextLayout::AppendUtf8(out, s[i]);
    return out;
}

// Keeps what a one-line field can hold: no line breaks, tabs or other control characters.
bool Printable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }
}  // namespace

void InputField::Reflect(TypeBuilder<InputField>& t) {
    t.Field("text", &InputField::text_)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("caret", &InputField::caret)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("caretColor", &InputField::caretColor)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("caretBlinkRate", &InputField::caretBlinkRate);
}

void InputField::Awake() {
    Selectable::Awake();
    Text* label = textComponent.Get();
    // what the player types shows as typed, "<b>" included
    if (label) label->supportRichText = false;
    // Without an assigned caret one is made under the label, or under the field itself when there
    // is no label. It ignores the pointer so that it cannot take presses meant for the field.
    if (!caret) {
        GameObject* under = label ? label->gameObject() : gameObject();
        GameObject* bar = GameObject::Create("Caret", under);
        bar->AddComponent<RectTransform>();
        auto* image = bar->AddComponent<Image>();
        image->raycastTarget = false;
        caret.Reset(image);
    }
    if (Image* bar = caret.Get()) {
        bar->color = caretColor;
        bar->visibility = 0.0f;
    }
    // Passes the stored text through the same filter and limit as any other value, without telling
    // listeners.
    Set(text_, false);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowValue();
}

void InputField::OnDisable() {
    // Ends text input and hides the caret, but onEndEdit is not raised when the field is merely
    // switched off.
    if (focused_) Blur(false);
    Selectable::OnDisable();
}

// Replaces the whole value: decodes it, drops unprintable characters, cuts it to the limit, then
// rebuilds text_ and the label.
void InputField::Set(const std::string& value, bool notify) {
    std::u32string chars = TextLayout::Decode(value);
    chars.erase(std::remove_if(chars.begin(), chars.end(), [](char32_t c) { return !Printable(c); }), chars.end());
    if (characterLimit > 0) {
        std::size_t units = 0, keep = 0;
        // Stops at the first character that does not fit and drops the rest. With a limit of 2, an
        // "a", an emoji and a "b" keep just the "a", since the emoji would bring the count to 3.
        while (keep < chars.size() && units + Utf16Units(chars[keep]) <= static_cast<std::size_t>(characterLimit))
            units += Utf16Units(chars[keep++]);
        chars.resize(keep);
    }
    chars_ = std::move(chars);
    caret_ = std::min(caret_, static_cast<int>(chars_.size()));
    // Compared after filtering, so a value that comes out the same raises no change event.
    const std::string before = text_;
    Encode();
    ShowValue();
    caretDirty_ = true;
    if (notify && before != text_) onValueChanged.Invoke(text_);
}

void InputField::Encode() { text_ = ToUtf8(chars_, chars_.size()); }

void InputField::ShowValue() {
    if (Text* label = textComponent.Get()) label->SetText(text_);
    if (Graphic* hint = placeholder.Get()) {
        const bool show = text_.empty();
        if (hint->gameObject()->activeSelf() != show) hint->gameObject()->SetActive(show);
    }
}

// Resetting focusedAt_ restarts the blink, so the caret is lit straight after it moves.
// Out-of-range positions are clamped, which the arrow keys rely on.
void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(chars_.size()));
    focusedAt_ = static_cast<float>(Time::unscaledTime());
    caretDirty_ = true;
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    selected_ = true;
    Input::BeginTextInput();
    SetCaretPosition(static_cast<int>(chars_.size()));
    ApplyState();
}

void InputField::DeactivateInputField() {
    if (focused_) Blur(isActiveAndEnabled());
}

// The state is cleared before listeners run, so one that calls DeactivateInputField finds the
// field already unfocused and does not end it twice.
void InputField::Blur(bool notify) {
    focused_ = false;
    selected_ = false;
    Input::EndTextInput();
    if (Image* bar = caret.Get()) bar->visibility = 0.0f;
    ApplyState();
    if (notify) onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    ActivateInputField();
}

// Does nothing if the press already gave focus; it matters when the field lost focus between press
// and click.
void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

// Relies on the event system having recorded this frame's press before components update. A press
// that hit nothing counts as elsewhere.
bool InputField::PressedHere() const {
    GameObject* hit = EventSystem::Current().pointer().rawPointerPress.Get();
    return hit && hit->IsChildOf(gameObject());
}

// Applies the characters in order at the caret and returns whether the text changed; a line end is
// reported separately through endEdit. With "abc" and the caret at 2, a backspace followed by "X"
// gives "aXc" and leaves the caret at 2.
bool InputField::Type(const std::u32string& typed, bool& endEdit) {
    bool changed = false;
    for (char32_t c : typed) {
        if (c == U'\n' || c == U'\r') {
            endEdit = true;
            break;  // what follows in the frame was typed after the field let go
        }
        // Backspace and delete are handled ahead of the Printable test, which would discard them
        // as control characters.
        if (c == U'\b') {
            if (caret_ > 0) {
                chars_.erase(static_cast<std::size_t>(--caret_), 1);
                changed = true;
            }
            continue;
        }
        if (c == 0x7F) {
            if (caret_ < static_cast<int>(chars_.size())) {
                chars_.erase(static_cast<std::size_t>(caret_), 1);
                changed = true;
            }
            continue;
        }
        if (!Printable(c)) continue;
        // A character too wide for the remaining room is skipped, yet a narrower one after it may
        // still go in.
        if (characterLimit > 0 && Utf16Units(chars_) + Utf16Units(c) > static_cast<std::size_t>(characterLimit)) continue;
        chars_.insert(static_cast<std::size_t>(caret_++), 1, c);
        changed = true;
    }
    return changed;
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        Blur(true);
        return;
    }
    bool endEdit = false;
    // Type can set endEdit while returning false, so Enter on its own raises no change event but
    // still ends the editing below.
    if (const std::string& typed = Input::inputString(); !typed.empty() && Type(TextLayout::Decode(typed), endEdit)) {
        Encode();
        ShowValue();
        // The index is already right; the call restarts the blink and marks the caret for placing.
        SetCaretPosition(caret_);
        onValueChanged.Invoke(text_);
    }
    if (!focused_) return;  // a listener ended the editing
    if (endEdit) {
        Blur(true);
        return;
    }
    const int before = caret_;
    int at = caret_;
    // Home and End override an arrow pressed in the same frame. A left arrow at 0 asks for -1,
    // which is clamped back to 0.
    if (Input::GetKeyDown(KeyCode::LeftArrow)) at -= 1;
    if (Input::GetKeyDown(KeyCode::RightArrow)) at += 1;
    if (Input::GetKeyDown(KeyCode::Home)) at = 0;
    if (Input::GetKeyDown(KeyCode::End)) at = static_cast<int>(chars_.size());
    if (at != before) SetCaretPosition(at);
    if (Input::GetMouseButtonDown(0) && !PressedHere()) Blur(true);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Image* bar = caret.Get();
    if (!bar) return;
    if (!focused_) {
        bar->visibility = 0.0f;
        return;
    }
    if (caretDirty_) PlaceCaret();
    const float since = static_cast<float>(Time::unscaledTime()) - focusedAt_;
    // The rate is in blinks per second, lit for the first half of each: at rate 2, 0.3 seconds
    // gives 0.6, so the caret is dark. A rate of zero or less keeps it lit.
    const bool lit = caretBlinkRate <= 0.0f || std::fmod(since * caretBlinkRate, 1.0f) < 0.5f;
    bar->visibility = lit ? 1.0f : 0.0f;
}

// Measures the text before the caret and offsets it from where the label's alignment starts the
// line.
void InputField::PlaceCaret() {
    caretDirty_ = false;
    Text* label = textComponent.Get();
    Image* bar = caret.Get();
    RectTransform* box = label ? label->rectTransform() : GetComponent<RectTransform>();
    RectTransform* place = bar ? bar->rectTransform() : nullptr;
    if (!box || !place) return;
    const Rect r = box->rect();
    const TextAnchor alignment = label ? label->alignment : TextAnchor::MiddleLeft;
    const float whole = label ? label->WidthOf(text_) : 0.0f;
    const float before = label ? label->WidthOf(ToUtf8(chars_, static_cast<std::size_t>(caret_))) : 0.0f;
    // Splits the alignment value as a grid of three columns by three rows: 5 gives column 2 and
    // row 1, right-aligned and vertically centred.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // For centred text 80 wide with 30 before the caret, x falls 10 left of the centre.
    const float x = column == 0 ? r.xMin() + before
                    : column == 1 ? r.center().x - whole * 0.5f + before
                                  : r.xMax() - whole + before;
    const float height = std::min(r.height, static_cast<float>(label ? label->fontSize : 20) * 1.2f);
    const float y = row == 0 ? r.yMax() - height * 0.5f : row == 1 ? r.center().y : r.yMin() + height * 0.5f;
    // With anchors and pivot in the middle, the anchored position is an offset from the parent's
    // centre, so r.center() is subtracted. This expects the caret to be a child of the measured
    // box.
    place->anchorMin = place->anchorMax = place->pivot = Vector2(0.5f, 0.5f);
    place->sizeDelta = Vector2(caretWidth, height);
    place->SetAnchoredPosition(Vector2(x, y) - r.center());
}

}  // namespace engine
