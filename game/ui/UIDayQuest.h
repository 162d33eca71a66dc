#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/panels/TimeRemainUI.h"
#include "game/ui/BadgeUI.h"

// One day tab of the event screen: its label, the marker of the selected tab, the line under it
// that tells how the day stands in time, and a dot while the day holds a claimable quest.
class UIDayQuest : public engine::Component {
    HELLAS_COMPONENT(UIDayQuest)
public:
    static void Reflect(engine::TypeBuilder<UIDayQuest>& t);
    static constexpr engine::Color ActiveColor{101 / 255.0f, 46 / 255.0f, 27 / 255.0f, 1.0f};
    static constexpr engine::Color DeactiveColor{185 / 255.0f, 156 / 255.0f, 124 / 255.0f, 1.0f};

    int Index = 0;
    engine::Handle<engine::Text> m_textDay;
    engine::Handle<engine::GameObject> lineActive;
    engine::Handle<TimeRemainUI> timeRemainUI;
    engine::Handle<engine::Button> Button;
    engine::Handle<BadgeUI> badgeUI;
    std::function<void(int)> OnClick;

    void SetActive();
    void SetDeactive();
    void UpdateBadge(bool isActive);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleClick();
    bool listening_ = false;
};
