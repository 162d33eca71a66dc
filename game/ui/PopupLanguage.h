#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/panels/Panel.h"

// The language list, one toggle per language of the localization service. A pick switches the
// language at once; closing after a change reloads the menu so every screen is built again in it.
class PopupLanguage : public Panel {
    HELLAS_COMPONENT(PopupLanguage)
public:
    static void Reflect(engine::TypeBuilder<PopupLanguage>& t) {
        t.Field("togglePrototype", &PopupLanguage::togglePrototype)
            .Field("contentParent", &PopupLanguage::contentParent)
            .Field("titleLb", &PopupLanguage::titleLb);
    }
    // Languages written right to left; their rows are never shown.
    static constexpr const char* HiddenCodes[] = {"fa", "ar"};
    static constexpr const char* TitleTerm = "LANGUAGE_TITLE";

    engine::Handle<engine::Toggle> togglePrototype;
    engine::Handle<engine::GameObject> contentParent;
    // Written in the current language, so a player lost in a foreign one still finds the list.
    engine::Handle<engine::Text> titleLb;
    // The row the player picked last; -1 until then.
    int selectedIndex = -1;
    // The language in force when the popup was last opened.
    std::string currentLanguage;

    static constexpr const char* NameChild = "Text - Name";
    // Where a row shows its language: its child "Text - Name", else its first text.
    static engine::Text* NameLabel(const engine::GameObject* row);

    // The rows in list order, hidden ones included.
    const std::vector<engine::Handle<engine::Toggle>>& Rows() const { return rows_; }

    void OnToggleChanged(int index, bool isOn);

protected:
    void Awake() override;
    void OnEnable() override;
    void Hide() override;

private:
    void BuildRows();
    void WriteTitle();
    // Whether the service still has the language of that row.
    bool HasLanguage(int index) const;

    std::vector<std::string> languages_;
    std::vector<engine::Handle<engine::Toggle>> rows_;
};
