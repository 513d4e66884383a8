#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

struct Base : Component {
    int id = 0;
};
struct Left : Base {};
struct Right : Base {};
struct Other : Component {};

std::vector<int> Ids(const std::vector<Base*>& found) {
    std::vector<int> ids;
    for (const Base* b : found) ids.push_back(b->id);
    return ids;
}

template <class T> void Add(Scene& scene, int id) { scene.CreateObject("o").AddComponent<T>().id = id; }

} // namespace

// A look-up of a base class gathers every subclass in order of creation, whichever class came first, and
// also classes first seen after an earlier look-up.
TEST(TypeLookup, BaseClassLookUpKeepsCreationOrderAcrossSubclasses) {
    Scene scene;
    Add<Right>(scene, 1);
    Add<Left>(scene, 2);
    scene.CreateObject("x").AddComponent<Other>();
    Add<Right>(scene, 3);
    EXPECT_EQ(Ids(scene.FindObjectsOfType<Base>()), (std::vector<int>{1, 2, 3}));
    Add<Base>(scene, 4);
    Add<Left>(scene, 5);
    EXPECT_EQ(Ids(scene.FindObjectsOfType<Base>()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(scene.FindObjectOfType<Base>()->id, 1);
    EXPECT_EQ(scene.FindObjectOfType<Left>()->id, 2);
    EXPECT_EQ(scene.FindObjectsOfType<Left>().size(), 2u);
    EXPECT_EQ(scene.FindObjectsOfType<Other>().size(), 1u);
    EXPECT_EQ(scene.FindObjectsOfType<Component>().size(), 6u);
}

// A class whose only components were destroyed before any look-up is still matched when new ones come.
TEST(TypeLookup, ClassesWithoutLiveComponentsAreMatchedLater) {
    Scene scene;
    SceneObject& gone = scene.CreateObject("gone");
    gone.AddComponent<Left>();
    scene.Destroy(gone);
    scene.Step(0.02f);
    EXPECT_EQ(scene.FindObjectOfType<Base>(), nullptr);
    Left& fresh = scene.CreateObject("fresh").AddComponent<Left>();
    EXPECT_EQ(scene.FindObjectOfType<Base>(), &fresh);
}

// Replacing a level again and again keeps the lists at the size of one level.
TEST(TypeLookup, LevelChangesLeaveNoSlotsBehind) {
    Scene scene;
    scene.RegisterScene(0, [](Scene& s) {
        SceneObject& level = s.CreateObject("Level");
        for (int i = 0; i < 20; ++i) {
            SceneObject& o = s.CreateObject("o", &level);
            o.AddComponent<Left>();
            o.AddComponent<Other>();
        }
    });
    scene.LoadScene(0);
    scene.Step(0.02f);
    const size_t slots = scene.ComponentSlots();
    EXPECT_EQ(slots, 40u);
    for (int i = 0; i < 1000; ++i) {
        scene.LoadScene(0);
        scene.Step(0.02f);
    }
    EXPECT_EQ(scene.ComponentSlots(), slots);
    EXPECT_EQ(scene.FindObjectsOfType<Base>().size(), 20u);
}
