#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A talent's level drawn as a bar whose visible width is a mask; a raised level grows the bar
// smoothly.
class TalentLevelProgress : public engine::Component {
    HELLAS_COMPONENT(TalentLevelProgress)
public:
    static void Reflect(engine::TypeBuilder<TalentLevelProgress>& t) {
        t.Field("foreground", &TalentLevelProgress::foreground)
            .Field("spriteByLevel", &TalentLevelProgress::spriteByLevel)
            .Field("rectMask", &TalentLevelProgress::rectMask)
            .Field("limitation", &TalentLevelProgress::limitation);
    }

    static constexpr float GlideSpeed = 24.0f;

    engine::Handle<engine::Image> foreground;
    // Entry cap - 1 is the bar's picture.
    std::vector<std::shared_ptr<engine::Sprite>> spriteByLevel;
    engine::Handle<engine::RectTransform> rectMask;
    int limitation = 2;
    int level = 0;
    float width = 0.0f;

    int Limitation() const { return limitation; }
    // Also draws the picture of that cap.
    void SetLimitation(int value);
    int Level() const { return level; }
    // The mask glides toward the new level.
    void SetLevel(int value) { level = value; }
    void SetLevelImmediate(int value);

    // The mask width the level stands for; 0 for a cap of 0 or below.
    float TargetWidth(float fullWidth) const;

protected:
    void Awake() override;
    void Update() override;

private:
    void DrawSprite();
    void SetMaskWidth(float w);
};
