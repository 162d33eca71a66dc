#include "game/ui/HighlightingCamera.h"

#include <algorithm>

#include "game/units/DynamicUnit.h"
#include "game/units/Troop.h"

HELLAS_REGISTER_COMPONENT(HighlightingCamera, engine::Component)

void HighlightingCamera::SetHighlightingUnitIndex(int value) {
    value = std::clamp(value, -1, static_cast<int>(unitPositions.size()) - 1);
    if (value == hightlightIndex) return;
    hightlightIndex = value;
    if (value >= 0 && CbOnChangedHighlightUnit && value < static_cast<int>(spawnedUnits.size()))
        CbOnChangedHighlightUnit(spawnedUnits[value].Get());
}

DynamicUnit* HighlightingCamera::HighlightingUnit() const {
    if (hightlightIndex < 0 || hightlightIndex >= static_cast<int>(spawnedUnits.size())) return nullptr;
    return spawnedUnits[hightlightIndex].Get();
}

void HighlightingCamera::SetHighlightingUnit(DynamicUnit* unit) {
    if (!unit) {
        hightlightIndex = -1;
        return;
    }
    SetHighlightingUnitIndex(IndexOfUnit(unit));
}

void HighlightingCamera::Next() {
    const int count = static_cast<int>(unitPositions.size());
    if (count == 0) return;
    SetHighlightingUnitIndex(hightlightIndex >= count - 1 ? 0 : hightlightIndex + 1);
}

void HighlightingCamera::Prev() {
    const int count = static_cast<int>(unitPositions.size());
    if (count == 0) return;
    SetHighlightingUnitIndex(hightlightIndex <= 0 ? count - 1 : hightlightIndex - 1);
}

int HighlightingCamera::IndexOfUnit(const DynamicUnit* unit) const {
    if (!unit) return -1;
    for (std::size_t i = 0; i < spawnedUnits.size(); ++i)
        if (spawnedUnits[i].Get() == unit) return static_cast<int>(i);
    return -1;
}

engine::GameObject* HighlightingCamera::GetParentOfPos(int index) const {
    if (index < 0 || index >= static_cast<int>(unitPositions.size())) return nullptr;
    engine::GameObject* place = unitPositions[index].Get();
    return place ? place->parent() : nullptr;
}

Troop* HighlightingCamera::RefreshSpawnUnit(Troop* troop, std::int32_t) { return troop; }

engine::Routine HighlightingCamera::IEDelayRelease(engine::PooledHandle<Troop>, float) { co_return; }

void HighlightingCamera::Start() {}

void HighlightingCamera::LateUpdate() {}

void HighlightingCamera::OnDestroy() { CbOnChangedHighlightUnit = nullptr; }
