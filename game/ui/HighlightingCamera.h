#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/frame/UnloadableSingleton.h"

class DynamicUnit;
class Troop;

// The menu's army line-up and the camera that looks at it: the fortress and one troop of each
// kind stand at the scene's places, locked kinds as stone statues, kinds freed by the last battle
// are released with an effect, and the camera glides between the overview and one unit.
class HighlightingCamera : public UnloadableSingleton<HighlightingCamera> {
    HELLAS_COMPONENT(HighlightingCamera)
public:
    static void Reflect(engine::TypeBuilder<HighlightingCamera>& t) {
        t.Field("invisibleOverlay", &HighlightingCamera::invisibleOverlay)
            .Field("unitPositions", &HighlightingCamera::unitPositions)
            .Field("smoothSpeed", &HighlightingCamera::smoothSpeed);
    }

    static constexpr float CloseFieldOfView = 20.0f;
    static constexpr float ReleaseDelay = 2.0f;
    static constexpr const char* ReleaseEffect = "ReleaseStonnedTroop";

    // Blocks input while a release plays.
    engine::Handle<engine::GameObject> invisibleOverlay;
    // Place i holds unit record i; its first child is the camera's anchor for the close view.
    std::vector<engine::Handle<engine::GameObject>> unitPositions;
    float smoothSpeed = 7.0f;
    int hightlightIndex = -1;
    engine::Vector3 defaultPos;
    engine::Quaternion defaultRot;
    float defaultFOV = 60.0f;
    engine::Handle<engine::Camera> camera;
    // Same order as the places.
    std::vector<engine::PooledHandle<DynamicUnit>> spawnedUnits;
    // Told the unit of a newly highlighted place.
    std::function<void(DynamicUnit*)> CbOnChangedHighlightUnit;

    int HighlightingUnitIndex() const { return hightlightIndex; }
    // Clamped to -1 .. places - 1; a change to a place tells CbOnChangedHighlightUnit.
    void SetHighlightingUnitIndex(int value);
    DynamicUnit* HighlightingUnit() const;
    // None goes back to the overview without a callback.
    void SetHighlightingUnit(DynamicUnit* unit);
    void Next();
    void Prev();
    // -1 when the unit is not in the line-up.
    int IndexOfUnit(const DynamicUnit* unit) const;
    engine::GameObject* GetParentOfPos(int index) const;
    // The troop standing at `troop`'s place once it wears `clothSet`: the same object when the
    // set keeps its template, a fresh spawn when the set has a template of its own.
    Troop* RefreshSpawnUnit(Troop* troop, std::int32_t clothSet);

    // Shows the troop at place `index` as a statue, breaks the stone after `delay` seconds and
    // takes the index off the saved list of kinds still to release.
    engine::Routine IEDelayRelease(engine::PooledHandle<Troop> troop, int index, float delay);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SpawnLineUp();
    // The troop of `prefabName` at place `index`, dressed in the record's set, as a statue when
    // the kind is still locked.
    Troop* SpawnAtPlace(int index, const std::string& prefabName);
};
