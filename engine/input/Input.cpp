/*
 * Injected events are queued on the current World's Input module, and once a frame EarlyUpdate
 * plays them into arrays of held, pressed, released and changed flags. Events that would change a
 * key or button a second time in that frame are carried to the next one. The touch and the two
 * axes are then derived from those flags, so they have to be stepped after the events. The static
 * getters only read the result; with no current World, injections are dropped and reads give
 * false, zero or empty text.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
// In units per real second: at 3, a frame of 0.1 s moves an axis by 0.3, and a full swing from 0
// to 1 takes a third of a second.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;

// Array index of a key, or -1 for None, Count and anything outside the enumeration. Index 0 is
// thus never marked held.
int KeyIndex(KeyCode key) {
    int i = static_cast<int>(key);
    return i > 0 && i < static_cast<int>(KeyCode::Count) ? i : -1;
}
bool ValidButton(int b) { return b >= 0 && b < Input::kMouseButtons; }
// The character a key adds to the typed text when it goes down; 0 for none.
char TypedCharacter(KeyCode key) {
    switch (key) {
        case KeyCode::Backspace: return '\b';
        case KeyCode::Delete: return '\x7f';
        case KeyCode::Return:
        case KeyCode::KeypadEnter: return '\n';
        default: return 0;
    }
}
}  // namespace

Input* Input::Self() {
    World* w = World::CurrentOrNull();
    return w ? &w->Module<Input>() : nullptr;
}

void Input::Push(const Event& e) { pending_.push_back(e); }

void Input::InjectKey(KeyCode key, bool down) {
    // The range is checked here because EarlyUpdate indexes its arrays with the queued code
    // unchecked. InjectMouseButton does the same for buttons.
    if (KeyIndex(key) < 0) return;
    if (Input* in = Self()) in->Push({EventKind::Key, static_cast<int>(key), down, {}, {}});
}

void Input::InjectMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    if (Input* in = Self()) in->Push({EventKind::Button, button, down, {}, {}});
}

void Input::InjectMousePosition(Vector2 screenBottomLeft) {
    if (Input* in = Self()) in->Push({EventKind::Position, 0, false, screenBottomLeft, {}});
}

void Input::InjectScroll(Vector2 delta) {
    if (Input* in = Self()) in->Push({EventKind::Scroll, 0, false, delta, {}});
}

void Input::InjectText(std::string_view utf8) {
    if (utf8.empty()) return;
    if (Input* in = Self()) in->Push({EventKind::Text, 0, false, {}, std::string(utf8)});
}

void Input::ReleaseAll() {
    if (Input* in = Self()) in->Push({EventKind::ReleaseAll, 0, false, {}, {}});
}

// Gives everything held a release edge. EarlyUpdate calls it only when nothing has changed yet
// this frame, so no key can show a press and a release together. Marking the keys changed makes a
// press queued behind the release wait a frame.
void Input::ApplyRelease() {
    for (int i = 0; i < kKeys; ++i)
        if (held_[i]) {
            held_[i] = false;
            up_[i] = changed_[i] = true;
        }
    for (int b = 0; b < kMouseButtons; ++b)
        if (buttonHeld_[b]) {
            buttonHeld_[b] = false;
            buttonUp_[b] = buttonChanged_[b] = true;
        }
}

void Input::EarlyUpdate() {
    // Only the per-frame edges, scroll and text are reset; held_, buttonHeld_ and mouse_ persist
    // until an event changes them. A second call in one frame would wipe the edges before readers
    // saw them.
    down_.fill(false);
    up_.fill(false);
    changed_.fill(false);
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    buttonChanged_.fill(false);
    anyDown_ = false;
    scroll_ = Vector2::zero;
    typed_.clear();

    std::vector<Event> events;
    // Carried events are older than pending ones, so they go first to keep arrival order. The swap
    // also leaves carried_ empty, ready to collect what waits this time.
    events.swap(carried_);
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();

    // A key whose second change must wait holds back its own later events; the pointer's events
    // wait together so a press stays at the position it was made at.
    std::array<bool, kKeys> keyWaits{};
    bool pointerWaits = false;
    bool allWait = false;
    for (const Event& e : events) {
        bool wait = allWait;
        if (!wait) switch (e.kind) {
            case EventKind::Key: {
                int k = e.code;
                // Down, up, down on a free key takes three frames: the first down applies, the up
                // finds changed_ set and waits, and the second down waits behind it. The next
                // frame applies the up and carries the last down again.
                if (keyWaits[k] || (held_[k] != e.down && changed_[k])) {
                    wait = keyWaits[k] = true;
                    break;
                }
                // Repeating the present state is no edge: it sets no flag, types no character and
                // doesn't use up the key's one change for the frame.
                if (held_[k] == e.down) break;
                held_[k] = e.down;
                changed_[k] = true;
                (e.down ? down_ : up_)[k] = true;
                anyDown_ |= e.down;
                if (char c = TypedCharacter(static_cast<KeyCode>(k)); c && e.down) typed_ += c;
                break;
            }
            case EventKind::Button: {
                int b = e.code;
                // Two different buttons can still change in the same frame, since changed flags
                // are kept per button; it takes a second change of one button to stall the
                // pointer.
                if (pointerWaits || (buttonHeld_[b] != e.down && buttonChanged_[b])) {
                    wait = pointerWaits = true;
                    break;
                }
                if (buttonHeld_[b] == e.down) break;
                buttonHeld_[b] = e.down;
                buttonChanged_[b] = true;
                (e.down ? buttonDown_ : buttonUp_)[b] = true;
                anyDown_ |= e.down;
                break;
            }
            case EventKind::Position:
                if (pointerWaits) wait = true;
                else mouse_ = e.value;
                break;
            case EventKind::Scroll:
                // Several wheel events in one frame add up, whereas for positions the last one
                // applied wins.
                if (pointerWaits) wait = true;
                else scroll_ += e.value;
                break;
            case EventKind::Text:
                // typed after a key that waits: it comes after that key
                if (std::find(keyWaits.begin(), keyWaits.end(), true) != keyWaits.end()) wait = true;
                else typed_ += e.text;
                break;
            case EventKind::ReleaseAll: {
                // A release waits for a frame without other changes. With A down then ReleaseAll
                // queued, this frame shows the press and the next one the release. allWait holds
                // back all later events too, so a press made after the release isn't undone by it.
                bool busy = pointerWaits || std::find(keyWaits.begin(), keyWaits.end(), true) != keyWaits.end() ||
                            std::find(changed_.begin(), changed_.end(), true) != changed_.end() ||
                            std::find(buttonChanged_.begin(), buttonChanged_.end(), true) != buttonChanged_.end();
                if (busy) wait = allWait = true;
                else ApplyRelease();
                break;
            }
        }
        // Appending inside the loop keeps the waiting events in arrival order for the next frame.
        if (wait) carried_.push_back(e);
    }

    float dt = World::Current().time().unscaledDeltaTime;
    StepTouch(dt);
    StepAxis(axes_[0], AxisValue("Horizontal", true), dt);
    StepAxis(axes_[1], AxisValue("Vertical", true), dt);
}

void Input::StepTouch(float dt) {
    // An ended touch was readable for its whole frame and is dropped at the start of the next,
    // before a new press can begin another.
    if (touchActive_ && touch_.phase == TouchPhase::Ended) touchActive_ = false;
    if (buttonDown_[0]) {
        // Starting from a fresh Touch clears the last one's movement, so a touch begins with a
        // zero delta.
        touch_ = Touch{};
        touch_.position = mouse_;
        touch_.deltaTime = dt;
        touch_.phase = TouchPhase::Began;
        touchActive_ = true;
    } else if (touchActive_ && (buttonHeld_[0] || buttonUp_[0])) {
        // The delta has to be taken before the position is overwritten: from x 100 to x 110 it is
        // 10.
        touch_.deltaPosition = mouse_ - touch_.position;
        touch_.position = mouse_;
        touch_.deltaTime = dt;
        // Ended takes precedence over Moved, but the delta of the release frame is still filled
        // in.
        if (buttonUp_[0]) touch_.phase = TouchPhase::Ended;
        else touch_.phase = touch_.deltaPosition == Vector2::zero ? TouchPhase::Stationary : TouchPhase::Moved;
    } else {
        touchActive_ = false;
    }
}

void Input::StepAxis(Axis& a, float target, float dt) {
    a.raw = target;
    if (target != 0.0f) {
        // On reversal the value drops to 0 and moves on in the same step: at 0.6 with target -1
        // and dt 0.1 it ends at -0.3, not 0.3.
        if (a.value != 0.0f && (a.value > 0.0f) != (target > 0.0f)) a.value = 0.0f;
        a.value = Mathf::MoveTowards(a.value, target, kAxisSensitivity * dt);
    } else {
        a.value = Mathf::MoveTowards(a.value, 0.0f, kAxisGravity * dt);
    }
}

bool Input::GetKeyDown(KeyCode key) {
    Input* in = Self();
    int k = KeyIndex(key);
    // The test of k comes before the array access, so None or an invalid key reads as false
    // instead of indexing at -1.
    return in && k >= 0 && in->down_[k];
}
bool Input::GetKey(KeyCode key) {
    Input* in = Self();
    int k = KeyIndex(key);
    return in && k >= 0 && in->held_[k];
}
bool Input::GetKeyUp(KeyCode key) {
    Input* in = Self();
    int k = KeyIndex(key);
    return in && k >= 0 && in->up_[k];
}
bool Input::GetMouseButtonDown(int button) {
    Input* in = Self();
    return in && ValidButton(button) && in->buttonDown_[button];
}
bool Input::GetMouseButton(int button) {
    Input* in = Self();
    return in && ValidButton(button) && in->buttonHeld_[button];
}
bool Input::GetMouseButtonUp(int button) {
    Input* in = Self();
    return in && ValidButton(button) && in->buttonUp_[button];
}
Vector2 Input::mousePosition() {
    Input* in = Self();
    return in ? in->mouse_ : Vector2::zero;
}
Vector2 Input::mouseScrollDelta() {
    Input* in = Self();
    return in ? in->scroll_ : Vector2::zero;
}
bool Input::anyKey() {
    Input* in = Self();
    if (!in) return false;
    return std::find(in->held_.begin(), in->held_.end(), true) != in->held_.end() ||
           std::find(in->buttonHeld_.begin(), in->buttonHeld_.end(), true) != in->buttonHeld_.end();
}
bool Input::anyKeyDown() {
    Input* in = Self();
    return in && in->anyDown_;
}

// The reference is to the module's own buffer, which the next EarlyUpdate clears; copy the text to
// keep it longer. The static empty string gives callers something valid to refer to when there is
// no World.
const std::string& Input::inputString() {
    static const std::string none;
    Input* in = Self();
    return in ? in->typed_ : none;
}

// Requests are counted, so after two begins and one end text input stays on. The count belongs to
// the module, and a begin made without a World isn't counted.
void Input::BeginTextInput() {
    if (Input* in = Self()) ++in->textInputRequests_;
}

void Input::EndTextInput() {
    // An end without a begin is ignored; a negative count would swallow the next request.
    if (Input* in = Self(); in && in->textInputRequests_ > 0) --in->textInputRequests_;
}

bool Input::textInputActive() {
    Input* in = Self();
    return in && in->textInputRequests_ > 0;
}

int Input::touchCount() {
    Input* in = Self();
    return in && in->touchActive_ ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    Input* in = Self();
    // touchCount is 0 or 1, so index 0 is the only one that can pass, and only while a touch is
    // active.
    if (!in || index < 0 || index >= touchCount()) {
        Debug::LogError("[Input] GetTouch: no touch " + std::to_string(index) + " this frame");
        return Touch{};
    }
    return in->touch_;
}

int Input::AxisIndex(std::string_view axis) {
    if (axis == "Horizontal") return 0;
    if (axis == "Vertical") return 1;
    return -1;
}

float Input::AxisValue(std::string_view axis, bool raw) {
    int i = AxisIndex(axis);
    if (i < 0) {
        // Each unknown name is remembered and logged once per module, so a caller polling a
        // misspelt axis every frame doesn't flood the log.
        if (std::find(unknownAxes_.begin(), unknownAxes_.end(), axis) == unknownAxes_.end()) {
            unknownAxes_.emplace_back(axis);
            Debug::LogError("[Input] Unknown axis: " + std::string(axis));
        }
        return 0.0f;
    }
    if (!raw) return axes_[i].value;
    // KeyIndex needs no check here, as the keys passed in are fixed and valid.
    auto held = [this](KeyCode a, KeyCode b) { return held_[KeyIndex(a)] || held_[KeyIndex(b)]; };
    float plus = i == 0 ? held(KeyCode::RightArrow, KeyCode::D) : held(KeyCode::UpArrow, KeyCode::W);
    float minus = i == 0 ? held(KeyCode::LeftArrow, KeyCode::A) : held(KeyCode::DownArrow, KeyCode::S);
    // The flags become 1 or 0, so opposite keys held together cancel to 0, and StepAxis then lets
    // the smoothed value fall back as if both were released.
    return plus - minus;
}

float Input::GetAxis(std::string_view axis) {
    Input* in = Self();
    return in ? in->AxisValue(axis, false) : 0.0f;
}

float Input::GetAxisRaw(std::string_view axis) {
    Input* in = Self();
    return in ? in->AxisValue(axis, true) : 0.0f;
}

}  // namespace engine
