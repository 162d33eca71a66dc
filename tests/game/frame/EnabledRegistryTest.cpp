/*
 * Checks which of several enabled objects Current() returns: the one registered longest, then the
 * next in line, and null once none is left. The registry is shared by the whole service type, so
 * each step builds on what the previous ones left.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/frame/EnabledRegistry.h"

namespace hellas::test {
namespace {

class IFakeService : public EnabledRegistry<IFakeService> {
public:
    void Enable() { Register(); }
    void Disable() { Unregister(); }
};

TEST(EnabledRegistryTest, TheFirstEnabledAnswersAndTheNextTakesOverWhenItGoes) {
    EXPECT_EQ(IFakeService::Current(), nullptr);
    IFakeService oldScene, newScene;
    oldScene.Enable();
    oldScene.Enable();  // enabled twice counts once
    newScene.Enable();  // a scene switch: the next scene's comes up before the old one goes
    EXPECT_EQ(IFakeService::Current(), &oldScene);
    oldScene.Disable();
    EXPECT_EQ(IFakeService::Current(), &newScene) << "no gap while the old scene goes";
    oldScene.Enable();
    EXPECT_EQ(IFakeService::Current(), &newScene) << "enabled again, it queues behind";
    newScene.Disable();
    EXPECT_EQ(IFakeService::Current(), &oldScene);
    {
        auto gone = std::make_unique<IFakeService>();
        // With oldScene out first, gone is the sole entry, so the final null can come only from
        // its destruction.
        oldScene.Disable();
        gone->Enable();
        EXPECT_EQ(IFakeService::Current(), gone.get());
    }
    EXPECT_EQ(IFakeService::Current(), nullptr) << "one destroyed while registered leaves nothing behind";
}

}  // namespace
}  // namespace hellas::test
