#pragma once
// The ground and pools a battle stands on, made in code: shared by the battle fixtures and the
// whole-battle scenario of the benchmarks, so header-only.
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/abilities/BattleHUDManager.h"
#include "game/abilities/HUDHealthBarPool.h"
#include "game/abilities/HUDTextPool.h"
#include "game/abilities/VisualFXManager.h"
#include "game/abilities/VisualFXPool.h"
#include "game/frame/LayerConstants.h"

namespace hellas::test {

// "Main Camera" at `at`, looking 12 degrees down along +Z with a 40-degree view.
inline engine::Camera* AddSideCamera(const engine::Vector3& at) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->transform().SetLocalPosition(at);
    go->transform().SetEulerAngles({12, 0, 0});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = 40;
    return camera;
}

// "Ground": a static box `length` long along X and 30 across with its top at y = 0, on the
// environment layer, carrying a navigation surface of half-unit cells over all of it.
// `maxAgents` above 0 sets the surface's crowd size.
inline engine::NavMeshSurface* AddGround(float length, int maxAgents = 0) {
    auto* ground = engine::GameObject::Create("Ground");
    ground->SetActive(false);
    ground->layer = LayerConstants::Environment;
    ground->isStatic = true;
    ground->transform().SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {length, 1, 30};
    auto* surface = ground->AddComponent<engine::NavMeshSurface>();
    surface->size = {length, 0, 30};
    surface->center = {0, 0.5f, 0};
    surface->cellSize = 0.5f;
    if (maxAgents > 0) surface->maxAgents = maxAgents;
    ground->SetActive(true);
    return surface;
}

// A static box standing on the ground (an obstacle for walking and steering); the surface's
// navigation mesh is built again around it.
inline engine::GameObject* AddWall(engine::NavMeshSurface* surface, const engine::Vector3& center,
                                   const engine::Vector3& size) {
    auto* wall = engine::GameObject::Create("Wall");
    wall->SetActive(false);
    wall->layer = LayerConstants::Environment;
    wall->isStatic = true;
    wall->transform().SetLocalPosition(center);
    wall->AddComponent<engine::BoxCollider>()->size = size;
    wall->SetActive(true);
    engine::Physics::SyncTransforms();
    surface->BuildNavMesh();
    return wall;
}

// The effect, bar and text pools from the game's own templates ("Effects", "HUD"): the effects
// on "VisualFXManager", the bars and texts on "BattleHUDManager".
struct EffectPools {
    VisualFXPool* fxPool = nullptr;
    VisualFXManager* fxManager = nullptr;
    BattleHUDManager* hud = nullptr;
};
inline EffectPools AddEffectPools() {
    EffectPools pools;
    auto* fx = engine::GameObject::Create("VisualFXManager");
    fx->SetActive(false);
    pools.fxPool = fx->AddComponent<VisualFXPool>();
    pools.fxPool->resourcesPath = "Effects";
    pools.fxManager = fx->AddComponent<VisualFXManager>();
    fx->SetActive(true);

    auto* hudGo = engine::GameObject::Create("BattleHUDManager");
    hudGo->SetActive(false);
    pools.hud = hudGo->AddComponent<BattleHUDManager>();
    hudGo->AddComponent<HUDHealthBarPool>()->resourcesPath = "HUD";
    hudGo->AddComponent<HUDTextPool>()->resourcesPath = "HUD";
    hudGo->SetActive(true);
    return pools;
}

}  // namespace hellas::test
