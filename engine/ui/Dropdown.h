#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A choice list. It shows the chosen option in `captionText`; a click opens the list: a copy of
// the hidden `listTemplate`, placed where the template sits (above the control instead when it
// would leave the bottom of the screen), with one copy of the template's item (the child holding
// `itemText`) per option, stacked downwards, the chosen one showing `itemCheckmark`. The list is
// drawn and hit over every canvas and is not clipped by the masks the control sits in. A click
// on an option chooses it and closes the list; a click anywhere else only closes it.
//
// The value is an option's index, kept within the options (0 when there are none). Setting it
// runs onValueChanged only when it changes; replacing or clearing the options never does.
// A disabled or non-interactable control does not open, and disabling it closes its list; one
// disabled while shown or before it first wakes takes the disabled tint.
class Dropdown : public Selectable, public IPointerClickHandler {
    HELLAS_COMPONENT(Dropdown)
public:
    Handle<Text> captionText;
    Handle<RectTransform> listTemplate;
    Handle<Text> itemText;
    Handle<Graphic> itemCheckmark;
    UIEvent<int> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    // The value goes back to 0.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);

    int value() const { return value_; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    // The chosen option's text, or empty.
    std::string shownText() const;

    bool IsExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The list's option rows while it is open, in option order.
    const std::vector<Handle<GameObject>>& listItems() const { return items_; }

    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(TypeBuilder<Dropdown>& t);

    // Over any canvas a game would use: the list's own order above the root canvas it opens from.
    static constexpr int kListSortingOffset = 30000;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int value, bool notify);
    int Clamped(int value) const;
    void RefreshShownValue();
    void Pick(int index);
    void ShowDisabledLook();

    std::vector<std::string> options_;
    int value_ = 0;
    Handle<GameObject> list_;
    Handle<GameObject> blocker_;
    std::vector<Handle<GameObject>> items_;
};

}  // namespace engine
