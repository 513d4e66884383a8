#include <gtest/gtest.h>

#include <functional>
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

// Filling a caller's vector finds what the returning look-up finds and drops what the vector held.
TEST(TypeLookup, LookUpIntoAVectorReplacesItsContents) {
    Scene scene;
    Add<Right>(scene, 1);
    Add<Left>(scene, 2);
    SceneObject& hidden = scene.CreateObject("hidden");
    hidden.AddComponent<Left>().id = 3;
    hidden.SetActive(false);
    std::vector<Base*> found(4, nullptr);
    scene.FindObjectsOfType(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(Ids(found), (std::vector<int>{1, 2}));
    scene.FindObjectsOfType(found, true);
    EXPECT_EQ(Ids(found), Ids(scene.FindObjectsOfType<Base>(true)));
    EXPECT_EQ(Ids(found), (std::vector<int>{1, 2, 3}));
}

// The structure version of a class moves with every change of what FindObjectsOfType<T>(true) answers,
// and only with those: activity, other classes and steps that destroy nothing leave it.
TEST(TypeLookup, StructureVersionMovesWhenTheInactiveInclusiveAnswerMay) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    Left& left = a.AddComponent<Left>();
    SceneObject& b = scene.CreateObject("b");
    b.AddComponent<Right>();
    uint64_t seen = scene.StructureVersion<Base>();
    auto moved = [&] {
        const uint64_t now = scene.StructureVersion<Base>();
        const bool changed = now != seen;
        seen = now;
        return changed;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    const Step steps[] = {
        {"a frame", [&] { scene.Step(0.02f); }, false},
        {"hiding an object", [&] { a.SetActive(false); }, false},
        {"disabling a component", [&] { left.SetEnabled(false); }, false},
        {"another class", [&] { scene.CreateObject("x").AddComponent<Other>(); }, false},
        {"a subclass added", [&] { b.AddComponent<Left>(); }, true},
        {"made a prototype", [&] { b.SetFlags(b.Flags() | Prototype); }, true},
        {"other flags", [&] { b.SetFlags(b.Flags() | DontSave); }, false},
        {"unmade a prototype", [&] { b.SetFlags(b.Flags() & ~static_cast<unsigned>(Prototype)); }, true},
        {"a component marked for destruction", [&] { scene.Destroy(left); }, true},
        {"and destroyed", [&] { scene.Step(0.02f); }, true},
        {"an object marked for destruction", [&] { scene.Destroy(b); }, true},
        {"and destroyed", [&] { scene.Step(0.02f); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(moved(), step.moves) << step.what;
    }
    EXPECT_TRUE(scene.FindObjectsOfType<Base>(true).empty());
    Scene other;
    EXPECT_NE(other.StructureVersion<Base>(), scene.StructureVersion<Base>());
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
