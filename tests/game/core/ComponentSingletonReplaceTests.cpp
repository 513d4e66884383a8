// A singleton whose object is being destroyed must not answer for the one replacing it.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/core/ComponentSingleton.h"

using namespace Engine;
using Project::Scripts::Utils::ComponentSingleton;

namespace {

struct PerLevel : ComponentSingleton<PerLevel> {};

TEST(ComponentSingletonReplaceTest, AnInstanceMarkedForDestructionGivesWayToItsSuccessorAtOnce) {
    Scene scene;
    auto& oldLevel = scene.CreateObject("OldLevel");
    auto& manager = scene.CreateObject("Manager", &oldLevel);
    PerLevel& old = manager.AddComponent<PerLevel>();
    scene.Step(1.f / 60.f);
    ASSERT_EQ(&PerLevel::Instance(), &old);

    // A level change: the old copy goes at the end of the frame, the new one is made in the same frame.
    scene.Destroy(oldLevel);
    auto& newLevel = scene.CreateObject("NewLevel");
    PerLevel& replacement = scene.CreateObject("Manager", &newLevel).AddComponent<PerLevel>();
    EXPECT_EQ(&PerLevel::Instance(), &replacement);
    scene.Step(1.f / 60.f);
    EXPECT_EQ(&PerLevel::Instance(), &replacement);

    // Destroying only the component counts as well.
    scene.Destroy(replacement);
    PerLevel& third = scene.CreateObject("Manager", &newLevel).AddComponent<PerLevel>();
    EXPECT_EQ(&PerLevel::Instance(), &third);
}

} // namespace
