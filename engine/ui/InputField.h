#pragma once
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A one-line text box. A click focuses it; while focused it takes the frame's typed text from the
// input layer: characters go in at the caret, Backspace and Delete take away the one before or
// after it, the left and right arrows, Home and End move it, and Enter ends the editing, as does
// a press anywhere else. The value shows in `textComponent` as typed (no rich-text tags), the
// `placeholder` while it is empty, and the caret blinks at the insertion point while focused.
//
// `characterLimit` (0 for none) counts 16-bit text units, the way text lengths are counted
// elsewhere (a character beyond the basic plane counts two); a character that would pass it is
// dropped whole, and a value set from code is cut to it. onValueChanged runs with the new value
// after each change, onEndEdit with the value when a focused field's editing ends while it is
// still shown. Disabling the field drops its focus quietly: the screen it was on is going away.
class InputField : public Selectable, public IPointerClickHandler {
    HELLAS_COMPONENT(InputField)
public:
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    // The caret's bar; the field makes one under the text when none is given.
    Handle<Image> caret;
    int characterLimit = 0;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    float caretWidth = 3.0f;      // reference units
    float caretBlinkRate = 0.85f;  // blinks per second of real time; 0 keeps it lit
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

    bool isFocused() const { return focused_; }
    // In characters from the start of the text.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    // Focuses the field with the caret at the end, as a click does.
    void ActivateInputField();
    // Ends the editing (onEndEdit runs) when it is focused.
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(TypeBuilder<InputField>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Set(const std::string& value, bool notify);
    // Applies one frame's typed text; true when the value changed.
    bool Type(const std::u32string& typed, bool& endEdit);
    void Encode();
    void ShowValue();
    void PlaceCaret();
    void Blur(bool notify);
    // Whether a press this frame landed on this field or something inside it.
    bool PressedHere() const;

    std::string text_;
    std::u32string chars_;
    int caret_ = 0;
    bool focused_ = false;
    float focusedAt_ = 0.0f;  // real time, so the caret shows lit right after each change
    bool caretDirty_ = true;
};

}  // namespace engine
