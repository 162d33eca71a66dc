/*
 * Builds one toggle row per language in Awake and lets a pick switch the localization service
 * straight away. OnEnable notes the language in force, and Hide compares against it to decide
 * whether the menu scene must be loaded again. A row's number is also its place in languages_, and
 * the toggle callbacks carry that number.
 */
#include "game/ui/PopupLanguage.h"

#include <algorithm>
#include <iterator>

#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/frame/SceneNameConstants.h"
#include "game/panels/PanelController.h"

HELLAS_REGISTER_COMPONENT(PopupLanguage, Panel)

namespace {
// Rows stand 1.15 template heights apart, which leaves a gap of 15 percent of a row.
constexpr float RowPitch = 1.15f;
}  // namespace

engine::Text* PopupLanguage::NameLabel(const engine::GameObject* row) {
    if (!row) return nullptr;
    // The row's other texts (a check mark) keep theirs.
    if (engine::GameObject* named = row->Find(NameChild)) return named->GetComponent<engine::Text>();
    return row->GetComponentInChildren<engine::Text>(true);
}

void PopupLanguage::Awake() {
    Panel::Awake();
    BuildRows();
}

void PopupLanguage::BuildRows() {
    engine::Localization::Reload();
    engine::Toggle* proto = togglePrototype.Get();
    engine::GameObject* parent = contentParent.Get();
    if (!proto || !parent) {
        Log::Error("[Language] The popup has no row template or no place for rows");
        return;
    }
    // The template is only copied from, so it is switched off and does not show as a row itself;
    // each copy gets its own active state below.
    proto->gameObject()->SetActive(false);
    languages_ = engine::Localization::GetAllLanguages();
    const std::vector<std::string> codes = engine::Localization::GetAllLanguagesCode();
    const std::string current = engine::Localization::CurrentLanguage();
    auto* protoRect = proto->GetComponent<engine::RectTransform>();
    int shown = 0;
    for (std::size_t i = 0; i < languages_.size(); ++i) {
        engine::GameObject* row = engine::GameObject::Instantiate(proto->gameObject(), parent);
        row->SetName("Language " + std::to_string(i));
        auto* toggle = row->GetComponent<engine::Toggle>();
        // Added even when the copy has no toggle, so that rows_ keeps the same indexes as
        // languages_.
        rows_.emplace_back(toggle);
        if (engine::Text* label = NameLabel(row)) label->SetText(languages_[i]);
        // A language with no code at its index counts as shown.
        const bool hidden = i < codes.size() && std::any_of(std::begin(HiddenCodes), std::end(HiddenCodes),
                                                            [&](const char* code) { return codes[i] == code; });
        row->SetActive(!hidden);
        // The shown rows stack down from the template's place, with no gap for a hidden one.
        if (auto* rect = row->GetComponent<engine::RectTransform>(); rect && protoRect && !hidden)
            rect->SetAnchoredPosition(protoRect->anchoredPosition() -
                                      engine::Vector2(0.0f, static_cast<float>(shown) * protoRect->sizeDelta.y * RowPitch));
        // With the second of three languages hidden, the third is placed at shown = 1, one pitch
        // below the first.
        if (!hidden) ++shown;
        if (!toggle) continue;
        // Set without notifying, so marking the current language is not reported as a pick.
        toggle->SetIsOnWithoutNotify(languages_[i] == current);
        const int index = static_cast<int>(i);
        engine::Handle<PopupLanguage> self(this);
        toggle->onValueChanged.AddListener([self, index](bool isOn) {
            if (PopupLanguage* popup = self.Get()) popup->OnToggleChanged(index, isOn);
        });
    }
    // A scrolled list gets room for every shown row.
    if (auto* content = parent->GetComponent<engine::RectTransform>(); content && protoRect)
        content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                           std::max(content->height(), static_cast<float>(shown) * protoRect->sizeDelta.y * RowPitch));
}

void PopupLanguage::OnEnable() {
    Panel::OnEnable();
    currentLanguage = engine::Localization::CurrentLanguage();
    WriteTitle();
}

void PopupLanguage::WriteTitle() {
    if (engine::Text* title = titleLb.Get()) title->SetText(GameLocalize::GetText(TitleTerm));
}

// Asks the service again instead of relying on the list kept since Awake, so a language that has
// gone since is refused. The range test also turns away -1, the value before any pick.
bool PopupLanguage::HasLanguage(int index) const {
    if (index < 0 || index >= static_cast<int>(languages_.size())) return false;
    const std::vector<std::string> now = engine::Localization::GetAllLanguages();
    return std::find(now.begin(), now.end(), languages_[static_cast<std::size_t>(index)]) != now.end();
}

void PopupLanguage::OnToggleChanged(int index, bool isOn) {
    // A toggle going off reports here too; only one going on is a pick.
    if (!isOn) return;
    selectedIndex = index;
    if (!HasLanguage(index)) return;
    const std::string& name = languages_[static_cast<std::size_t>(index)];
    Log::Info("SWITCH LANGUAGE INTO: " + name);
    engine::Localization::SetCurrentLanguage(name);
    WriteTitle();
}

// Applies the last pick once more before comparing. Switching to another language and back leaves
// both names equal, and then nothing is reloaded.
void PopupLanguage::Hide() {
    if (HasLanguage(selectedIndex))
        engine::Localization::SetCurrentLanguage(languages_[static_cast<std::size_t>(selectedIndex)]);
    if (engine::Localization::CurrentLanguage() == currentLanguage) return;
    if (PanelController* panels = PanelController::Instance())
        panels->OpenLoading(engine::Random::Range(0.5f, 1.0f), false);
    DataUtility::RoammingData().RefreshData();
    engine::SceneManager::LoadScene(SceneNameConstants::Menu);
}
