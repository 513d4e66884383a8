/*
 * Checks a map of obstacles that is kept while the world changes against one built from nothing. A
 * small scene holds one collider of each kind: solid, overhead, floor, a trigger with an area and
 * a trigger without. A table of changes is then applied in order, each on top of the ones before,
 * and after each one both maps collect the scene and must agree. The kept map's running count of
 * looks shows that it reached the result without going over unchanged colliders again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/autopilot/ObstacleMap.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/areas/TrashArea.h"

namespace {

using App::ObstacleMap;
using Box = ObstacleMap::Box;
using Engine::Vec2;
using Engine::Vec3;

// Returns the collider so that a test can resize or destroy it later. The size is the full extent,
// centred on the object: 1 wide at x = 2 covers 1.5 to 2.5.
Engine::BoxCollider& AddBox(Engine::SceneObject& o, const Vec3& size, bool trigger = false) {
    auto& box = o.AddComponent<Engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

// A map kept over changes of the world gives what a new map gives, and looks again only at the colliders
// that changed.
TEST(ObstacleMap, AKeptMapFollowsEveryChangeAsAFreshOne) {
    Engine::Scene scene;
    Engine::SceneObject& hall = scene.CreateObject("Hall");
    Engine::SceneObject& counter = scene.CreateObject("Counter", &hall);
    counter.GetTransform().SetLocalPosition({2.f, 0.5f, 0.f});
    Engine::BoxCollider& counterBox = AddBox(counter, {1.f, 1.f, 2.f});
    Engine::SceneObject& beam = scene.CreateObject("Beam"); // overhead: no obstacle
    beam.GetTransform().SetPosition({0.f, 3.f, 0.f});
    AddBox(beam, {1.f, 0.5f, 1.f});
    Engine::SceneObject& floor = scene.CreateObject("Floor"); // walked on: no obstacle
    AddBox(floor, {20.f, 0.2f, 20.f});
    Engine::SceneObject& bin = scene.CreateObject("Bin");
    bin.GetTransform().SetPosition({-3.f, 0.f, 1.f});
    AddBox(bin, {1.f, 1.f, 1.f}, true);
    // The area is what makes this trigger something to avoid; the counter top below is a trigger
    // without one and lands in neither list.
    bin.AddComponent<Project::Scripts::Areas::TrashArea>().dropPoint = bin;
    Engine::SceneObject& counterTop = scene.CreateObject("CounterTop"); // a trigger that does nothing
    AddBox(counterTop, {1.f, 1.f, 1.f}, true);

    ObstacleMap kept;
    // Both maps collect with the same `skip`, so any difference can only come from what the kept
    // map remembers.
    auto sameAsFresh = [&](const Engine::SceneObject* skip) {
        ObstacleMap fresh;
        kept.Collect(scene, skip);
        fresh.Collect(scene, skip);
        EXPECT_EQ(kept.Solid(), fresh.Solid());
        EXPECT_EQ(kept.Avoid(), fresh.Avoid());
    };
    sameAsFresh(nullptr);
    // Boxes are flat, in x and z: the counter at (2, 0) with size 1 by 2 gives (1.5, -1) to (2.5,
    // 1).
    EXPECT_EQ(kept.Solid(), (std::vector<Box>{{{1.5f, -1.f}, {2.5f, 1.f}}}));
    EXPECT_EQ(kept.Avoid(), (std::vector<Box>{{{-3.5f, 0.5f}, {-2.5f, 1.5f}}}));
    const int lookedAt = kept.Refreshed();
    // All five colliders are looked at once, including the beam, the floor and the counter top,
    // which add no box.
    EXPECT_EQ(lookedAt, 5);

    struct Change {
        const char* what;
        std::function<void()> make;
        int looks; // colliders looked at afresh
    };
    Engine::SceneObject* added = nullptr;
    const Change changes[] = {
        {"nothing", [] {}, 0},
        {"a frame", [&] { scene.Step(1.f / 60.f); }, 0},
        {"the counter moved",
         [&] {
             counter.GetTransform().SetLocalPosition({4.f, 0.5f, 0.f});
         },
         1},
        {"its hall turned",
         [&] {
             // Only the parent changes here. The counter's local position stays the same while its
             // place in the world moves, so the map has to notice changes further up the
             // hierarchy.
             hall.GetTransform().SetLocalEulerAngles({0.f, 90.f, 0.f});
         },
         1},
        {"the counter grew",
         [&] {
             counterBox.SetSize({1.f, 1.f, 4.f});
         },
         1},
        {"the counter top became solid",
         [&] { counterTop.GetComponent<Engine::BoxCollider>()->SetTrigger(false); }, 1},
        {"the bin was hidden", [&] { bin.SetActive(false); }, 0},
        {"and shown", [&] { bin.SetActive(true); }, 1},
        {"a box was added",
         [&] {
             added = &scene.CreateObject("Crate");
             AddBox(*added, {0.5f, 0.5f, 0.5f});
         },
         1},
        {"the counter's object lost its box", [&] { scene.Destroy(counterBox); }, 0},
        {"a box was destroyed",
         [&] {
             scene.Destroy(*added);
             scene.Step(1.f / 60.f);
         },
         0},
    };
    int looks = lookedAt;
    for (const Change& change : changes) {
        change.make();
        SCOPED_TRACE(change.what);
        sameAsFresh(nullptr);
        // Refreshed() is a total since the map was made, so the last total is subtracted: 5 after
        // the first pass, still 5 after a frame, 6 once the counter has moved.
        EXPECT_EQ(kept.Refreshed() - looks, change.looks);
        looks = kept.Refreshed();
    }
    // By now the counter's box and the crate are gone. The counter top has become solid, and the
    // bin is shown again.
    EXPECT_TRUE(kept.Solid().size() == 1u && kept.Avoid().size() == 1u) << "the counter top and the bin";

    // The object headed into is left out, and back in once another is.
    sameAsFresh(&bin);
    EXPECT_TRUE(kept.Avoid().empty());
    sameAsFresh(&counterTop);
    EXPECT_TRUE(kept.Solid().empty());
    EXPECT_EQ(kept.Avoid().size(), 1u);
}

} // namespace
