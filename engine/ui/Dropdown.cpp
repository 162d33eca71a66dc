/*
 * Runs a choice list whose open state is held in handles to the list copy, the blocker behind it
 * and the rows. Show builds them under the root canvas from the hidden template; Hide destroys the
 * list and blocker and clears the handles. A click on a row goes through Pick to Set, which clamps
 * the index, refreshes the caption and tells the listeners. Changing the options closes the list
 * first, because its rows are built once, from the options at opening.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(Dropdown, Selectable)

namespace {
// The object at `path` (from the template) within a copy of the item at `itemPath`; none when
// the path lies outside the item.
GameObject* Counterpart(GameObject* row, const std::string& itemPath, const std::string& path) {
    if (path.empty()) return nullptr;
    if (path == itemPath) return row;
    // The slash keeps a sibling such as Item2/Label from matching Item; for Item/Label the rest
    // passed to Find is Label.
    if (path.rfind(itemPath + "/", 0) != 0) return nullptr;
    return row->Find(path.substr(itemPath.size() + 1));
}
}  // namespace

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    t.Field("captionText", &Dropdown::captionText)
        .Field("listTemplate", &Dropdown::listTemplate)
        .Field("itemText", &Dropdown::itemText)
        .Field("itemCheckmark", &Dropdown::itemCheckmark)
        .Field("options", &Dropdown::options_)
        .Field("value", &Dropdown::value_);
}

void Dropdown::Awake() {
    Selectable::Awake();
    if (RectTransform* t = listTemplate.Get()) t->gameObject()->SetActive(false);
    value_ = Clamped(value_);
    RefreshShownValue();
    ShowDisabledLook();  // disabled before it first woke: no disable step tinted it
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
    // Left without a state tint while disabled: it must look out of use.
    ShowDisabledLook();
}

// The list and blocker hang under the root canvas, not under this object, so they would outlive it
// without this.
void Dropdown::OnDestroy() { Hide(); }

void Dropdown::ShowDisabledLook() {
    Graphic* g = targetGraphic.Get();
    // enabled() stays true when only the object goes inactive, so the tint changes just for a
    // control that is itself disabled.
    if (!g || transition != Transition::ColorTint || enabled()) return;
    const Color c = colors.disabledColor;
    const float m = colors.colorMultiplier;
    g->tint = Color(c.r * m, c.g * m, c.b * m, c.a * m);
}

void Dropdown::ClearOptions() {
    Hide();
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    Hide();
    options_.insert(options_.end(), options.begin(), options.end());
    value_ = Clamped(value_);
    RefreshShownValue();
}

int Dropdown::Clamped(int value) const {
    if (options_.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
    const int v = Clamped(value);
    // An index that clamps to the current one counts as no change: with 3 options and value 2,
    // setting 9 does nothing.
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

std::string Dropdown::shownText() const {
    if (options_.empty()) return {};
    return options_[static_cast<std::size_t>(value_)];
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) caption->SetText(shownText());
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    RectTransform* shape = listTemplate.Get();
    Text* label = itemText.Get();
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || !shape || !label) return;
    // The item is the template's child that holds the label.
    GameObject* item = label->gameObject();
    while (item && item->parent() != shape->gameObject()) item = item->parent();
    // The climb ran out: the label does not lie below the template.
    if (!item) return;
    Canvas* canvas = GetComponentInParent<Canvas>();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    auto* rootRect = root ? root->GetComponent<RectTransform>() : nullptr;
    if (!rootRect) return;
    const int order = root->sortingOrder + kListSortingOffset;

    // Under the root canvas, so no mask around the control cuts the list off.
    GameObject* blocker = GameObject::Create("Blocker", root->gameObject());
    // Inactive while it is put together, so it goes live with its sorting set and its listener in
    // place.
    blocker->SetActive(false);
    auto* blockerRect = blocker->AddComponent<RectTransform>();
    blockerRect->anchorMin = Vector2(0, 0);
    blockerRect->anchorMax = Vector2(1, 1);
    blockerRect->sizeDelta = Vector2(0, 0);
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->overrideSorting = true;
    // One below the list, so the rows are hit before the blocker: a root order of 0 gives the list
    // 30000 and the blocker 29999.
    blockerCanvas->sortingOrder = order - 1;
    blocker->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    // A handle instead of this, as the listener could still be called once the dropdown is gone.
    Handle<Dropdown> self(this);
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker->SetActive(true);
    blocker_.Reset(blocker);

    const std::array<Vector3, 4> at = shape->GetWorldCorners();
    const std::array<Vector3, 4> own = GetComponent<RectTransform>()->GetWorldCorners();
    // Paths relative to the template find the same parts again in its copy.
    const std::string itemPath = item->PathFrom(shape->gameObject());
    const std::string labelPath = label->gameObject()->PathFrom(shape->gameObject());
    const std::string checkPath =
        itemCheckmark ? itemCheckmark->gameObject()->PathFrom(shape->gameObject()) : std::string();

    GameObject* list = GameObject::Instantiate(shape->gameObject(), root->gameObject());
    list->SetName("Dropdown List");
    list_.Reset(list);
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->overrideSorting = true;
    listCanvas->sortingOrder = order;

    const auto n = static_cast<int>(options_.size());
    GameObject* first = list->Find(itemPath);
    auto* firstRect = first ? first->GetComponent<RectTransform>() : nullptr;
    const float step = firstRect ? firstRect->rect().height : 0.0f;
    const Vector2 topLeft = rootRect->ScreenPointToLocal(Vector2(at[1].x, at[1].y));
    const Vector2 bottomRight = rootRect->ScreenPointToLocal(Vector2(at[3].x, at[3].y));
    // The template already has room for one row, so only the others add to it: 200 high with rows
    // of 40 and 4 options gives 320.
    const float height = (topLeft.y - bottomRight.y) + step * static_cast<float>(std::max(n - 1, 0));
    float top = topLeft.y;
    const Rect screen = rootRect->rect();
    // Opens upwards only if that fits. In a canvas from -540 to 540, a top of -300 and a height of
    // 320 would reach -620; with the control's top at -260, above is 60 and is taken. If neither
    // way fits, the list stays at the template's place.
    if (top - height < screen.yMin()) {
        const float above = rootRect->ScreenPointToLocal(Vector2(own[1].x, own[1].y)).y + height;
        if (above <= screen.yMax()) top = above;
    }
    auto* listRect = list->GetComponent<RectTransform>();
    // Local points are measured from the root's pivot, so anchoring there lets them serve as
    // anchored positions unchanged.
    listRect->anchorMin = listRect->anchorMax = rootRect->pivot;
    listRect->pivot = Vector2(0, 1);
    listRect->sizeDelta = Vector2(bottomRight.x - topLeft.x, height);
    listRect->SetAnchoredPosition(Vector2(topLeft.x, top));

    items_.clear();
    for (int i = 0; i < n && first; ++i) {
        // Row 0 is the copied item itself, and later rows are copied from it once it is filled, so
        // name, text and mark are set again on every row.
        GameObject* row = i == 0 ? first : GameObject::Instantiate(first, list);
        row->SetName("Item " + std::to_string(i) + ": " + options_[static_cast<std::size_t>(i)]);
        if (auto* r = row->GetComponent<RectTransform>(); r && i > 0)
            r->SetAnchoredPosition(firstRect->anchoredPosition() - Vector2(0, step * static_cast<float>(i)));
        if (GameObject* text = Counterpart(row, itemPath, labelPath))
            if (Text* t = text->GetComponent<Text>()) t->SetText(options_[static_cast<std::size_t>(i)]);
        if (GameObject* mark = Counterpart(row, itemPath, checkPath))
            if (Graphic* g = mark->GetComponent<Graphic>()) g->visibility = i == value_ ? 1.0f : 0.0f;
        auto* button = row->GetComponent<Button>();
        if (!button) button = row->AddComponent<Button>();
        button->onClick.AddListener([self, i] {
            if (Dropdown* d = self.Get()) d->Pick(i);
        });
        items_.emplace_back(row);
    }
    // An empty list still opens, so a click shows there is nothing to choose.
    if (n == 0 && first) first->SetActive(false);
    list->SetActive(true);
}

void Dropdown::Hide() {
    if (GameObject* list = list_.Get()) GameObject::Destroy(list);
    if (GameObject* blocker = blocker_.Get()) GameObject::Destroy(blocker);
    // Cleared at once, so IsExpanded is false from here on, whenever the objects themselves go.
    list_.Reset(nullptr);
    blocker_.Reset(nullptr);
    items_.clear();
}

void Dropdown::Pick(int index) {
    // Closed before the value is set, so onValueChanged listeners find the list already shut.
    Hide();
    SetValue(index);
}

}  // namespace engine
