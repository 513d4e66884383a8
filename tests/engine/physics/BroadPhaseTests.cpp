/*
 * Checks that trigger contacts, as told by enter and exit calls, agree with the overlaps found by
 * measuring colliders pair by pair. A Contacts component on each object writes into one set shared
 * by the whole test, so after a physics step the set holds the contacts still open. A contact
 * appears twice, once from either side, as (a, b) and (b, a). One test compares the set with a
 * full search over moving colliders, the other follows a few spheres with chosen layers.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

using PairSet = std::set<std::pair<int, int>>;

// Keeps the set of objects in contact as the enter and exit calls tell it.
struct Contacts : Component {
    int id = 0;
    // Owned by the test and set right after the component is added; it must be in place before the
    // first step, as Change uses it unchecked.
    PairSet* touching = nullptr;
    int enters = 0;
    void OnTriggerEnter(Collider& other) override { Change(other, true); }
    void OnTriggerExit(Collider& other) override { Change(other, false); }
    void Change(Collider& other, bool enter) {
        // Requires a Contacts component on the other object too, which is why the tests give one
        // to everything they create.
        const int o = other.GetSceneObject().GetComponent<Contacts>()->id;
        if (enter) {
            ++enters;
            EXPECT_TRUE(touching->insert({id, o}).second) << "a second enter of " << id << " with " << o;
        } else {
            EXPECT_EQ(touching->erase({id, o}), 1u) << "an exit without an enter of " << id << " with " << o;
        }
    }
};

// The reference answer: at least one of the two is a trigger, both accept the other's layer, and
// the shapes overlap. An empty layer list accepts any layer, but one side refusing is enough to
// rule out the pair.
bool Meet(const Collider& a, const Collider& b) {
    auto accepts = [](const Collider& c, int layer) {
        const std::vector<int>& layers = c.ContactLayers();
        return layers.empty() || std::find(layers.begin(), layers.end(), layer) != layers.end();
    };
    return (a.IsTrigger() || b.IsTrigger()) && accepts(a, b.Layer()) && accepts(b, a.Layer()) &&
           a.Overlaps(b);
}

} // namespace

// Colliders of mixed shapes, layers and trigger flags wander through and past each other: after every step
// the contacts told by enter and exit are exactly the overlapping pairs the layers allow.
TEST(BroadPhase, ContactsMatchEveryAllowedOverlapWhileCollidersMove) {
    Scene scene;
    PairSet touching;
    std::vector<Collider*> colliders;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-3.f, 3.f);
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = scene.CreateObject("c" + std::to_string(i));
        // Forty colliders share about 6 m by 6 m with little spread in height, so overlaps are
        // frequent.
        o.GetTransform().SetPosition({u(rng), u(rng) * 0.2f, u(rng)});
        Collider* c;
        if (i % 3 == 0) {
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize({1.f, 1.f, 0.5f});
            o.GetTransform().SetEulerAngles({0.f, u(rng) * 30.f, 0.f});
            c = &box;
        } else {
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.SetRadius(0.4f);
            c = &sphere;
        }
        // One in four is solid and one in five is on layer 1. So 5 and 9, both solid, never meet;
        // 5 and 10 are kept apart by their layer; 5 and 6 may meet.
        c->SetTrigger(i % 4 != 1);
        c->SetLayer(i % 5 == 0 ? 1 : 0);               // a heap of pieces on layer 1 ...
        if (c->Layer() == 1) c->SetContactLayers({0}); // ... that only meet layer 0
        auto& contacts = o.AddComponent<Contacts>();
        contacts.id = i;
        contacts.touching = &touching;
        colliders.push_back(c);
    }
    for (int step = 0; step < 200; ++step) {
        // Only those with even numbers move, so still colliders are met by moving ones and also
        // lie beside other still ones.
        for (size_t i = 0; i < colliders.size(); i += 2) {
            Transform& t = colliders[i]->GetTransform();
            t.SetPosition(t.Position() + Vec3(u(rng), 0.f, u(rng)) * 0.15f);
        }
        // Number 7 never moves, so its open contacts must end because it was disabled, not because
        // it went away.
        if (step == 100) colliders[7]->SetEnabled(false);
        scene.Step(0.02f);
        // Worked out after the step, from the same positions the step saw. Both orders of a pair
        // are visited, to match the two reports per contact.
        PairSet expected;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = 0; j < colliders.size(); ++j)
                if (i != j && colliders[i]->Enabled() && colliders[j]->Enabled() &&
                    Meet(*colliders[i], *colliders[j]))
                    expected.insert({static_cast<int>(i), static_cast<int>(j)});
        ASSERT_EQ(touching, expected) << "after step " << step;
    }
    int enters = 0;
    for (Collider* c : colliders) enters += c->GetSceneObject().GetComponent<Contacts>()->enters;
    EXPECT_GT(enters, 100) << "the colliders met often enough to test something";
}

// Two pieces of the heap layer lie on each other and never meet; a collider of a layer they accept does.
TEST(BroadPhase, PiecesOfALayerThatDoesNotMeetItselfOnlyMeetOthers) {
    Scene scene;
    PairSet touching;
    auto make = [&](int id, int layer, std::vector<int> contactLayers, const Vec3& at) {
        SceneObject& o = scene.CreateObject("o");
        o.GetTransform().SetPosition(at);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetLayer(layer);
        sphere.SetContactLayers(std::move(contactLayers));
        auto& contacts = o.AddComponent<Contacts>();
        contacts.id = id;
        contacts.touching = &touching;
        return &o;
    };
    make(0, 1, {0}, {0, 0, 0});
    make(1, 1, {0}, {0.1f, 0, 0});
    // Its own empty list accepts the pieces, but they accept layer 0 alone, so moving it onto them
    // changes nothing.
    SceneObject* other = make(2, 2, {}, {5, 0, 0});
    scene.Step(0.02f);
    EXPECT_TRUE(touching.empty());
    other->GetTransform().SetPosition({0.2f, 0, 0});
    scene.Step(0.02f);
    EXPECT_TRUE(touching.empty()) << "layer 2 is not among the pieces' contact layers";
    SceneObject* player = make(3, 0, {}, {0.2f, 0, 0});
    scene.Step(0.02f);
    // The new sphere meets all three, reported from both sides. The pairs among 0, 1 and 2 stay
    // absent although those overlap as well.
    EXPECT_EQ(touching, (PairSet{{0, 3}, {1, 3}, {2, 3}, {3, 0}, {3, 1}, {3, 2}}));
    player->GetTransform().SetPosition({9, 0, 0});
    scene.Step(0.02f);
    EXPECT_TRUE(touching.empty());
}
