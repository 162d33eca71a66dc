#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "harness/EngineFixture.h"

using namespace engine;

namespace {

// The module steps of one frame of a fresh world whose objects wake in the order given.
std::vector<std::string> ModuleStepsWaking(const std::vector<std::string>& componentTypes) {
    World world;
    for (const std::string& type : componentTypes) {
        GameObject* g = GameObject::Create(type);
        EXPECT_NE(g->AddComponent(type), nullptr) << type;
    }
    Input::GetKey(KeyCode::Space);  // input joins on first use
    world.Step(1.0f / 60.0f);
    std::vector<std::string> steps;
    world.TraceModuleSteps(&steps);
    world.Step(1.0f / 60.0f);
    world.TraceModuleSteps(nullptr);
    return steps;
}

using FrameOrderTest = hellas::test::EngineFixture;

TEST_F(FrameOrderTest, ModulesStepInTheSameOrderWhicheverComponentWokeFirst) {
    std::vector<std::string> types = {"NavMeshSurface", "Animator", "Canvas", "BoxCollider", "Camera"};
    hellas::test::LogCapture logs;  // a surface with nothing under it says so
    std::vector<std::string> forward = ModuleStepsWaking(types);
    std::vector<std::string> backward = ModuleStepsWaking({types.rbegin(), types.rend()});
    EXPECT_EQ(forward, backward);
    std::vector<std::string> expected = {
        "EarlyUpdate Input",   "PreUpdate Physics",    "PreUpdate EventSystem",
        "PreUpdate Navigation", "PostUpdate Navigation", "PostUpdate Animators",
        "Render SceneRenderer", "Render UIRenderer",
    };
    EXPECT_EQ(forward, expected);
}

}  // namespace
