// The solid query serves still colliders from the resting grids and measures only the changed ones; these
// cases change colliders in every way the game can, at every point of a frame, and check that the query
// answers exactly as measuring every collider would, in the same order.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

std::vector<Collider*> Measured(const PhysicsSystem& physics, const Vec3& min, const Vec3& max) {
    std::vector<Collider*> out;
    for (Collider* c : physics.Colliders()) {
        if (c->IsTrigger()) continue;
        Vec3 lo, hi;
        c->Bounds(lo, hi);
        if (lo.x <= max.x && hi.x >= min.x && lo.y <= max.y && hi.y >= min.y && lo.z <= max.z &&
            hi.z >= min.z)
            out.push_back(c);
    }
    return out;
}

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders)
        names.push_back(c->GetSceneObject().Name());
    return names;
}

struct QuerySolidTest : ::testing::Test {
    Scene scene;
    PhysicsSystem& physics = scene.System<PhysicsSystem>();
    int checked = 0, found = 0;

    void Check(const Vec3& min, const Vec3& max, const std::string& when) {
        std::vector<Collider*> out{nullptr}; // appended after what the caller holds
        physics.QuerySolid(min, max, out);
        out.erase(out.begin());
        ASSERT_EQ(Names(out), Names(Measured(physics, min, max))) << when;
        ASSERT_EQ(out, Measured(physics, min, max)) << when;
        ++checked;
        found += static_cast<int>(out.size());
    }
};

// Queries from a trigger's contact hooks, in the middle of a physics step.
struct QueryOnContact : Component {
    QuerySolidTest* test = nullptr;
    void OnTriggerEnter(Collider&) override { Query("enter"); }
    void OnTriggerExit(Collider&) override { Query("exit"); }
    void Query(const char* when) {
        const Vec3 p = GetTransform().Position();
        test->Check(p - Vec3(1.f), p + Vec3(1.f), when);
    }
};

TEST_F(QuerySolidTest, AnswersAsMeasuringEveryColliderWhileTheyMoveChangeComeAndGo) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-3.f, 3.f);
    std::vector<Ref<Collider>> colliders;
    int made = 0;
    auto make = [&] {
        SceneObject& o = scene.CreateObject("c" + std::to_string(made));
        o.GetTransform().SetPosition({u(rng), u(rng) * 0.2f, u(rng)});
        Collider* c;
        if (made % 3 == 0) {
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize(
                {0.3f + std::abs(u(rng)), 1.f, 0.3f + std::abs(u(rng)) * (made % 5 == 0 ? 3.f : 0.3f)});
            o.GetTransform().SetEulerAngles({0.f, u(rng) * 30.f, 0.f});
            c = &box;
        } else {
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.SetRadius(0.2f + std::abs(u(rng)) * 0.1f);
            c = &sphere;
        }
        c->SetLayer(made % 4);        // solid colliders in several groups
        c->SetTrigger(made % 7 == 0); // and a few triggers among them
        if (made % 7 == 0) o.AddComponent<QueryOnContact>().test = this;
        ++made;
        colliders.emplace_back(*c);
    };
    for (int i = 0; i < 50; ++i)
        make();
    SceneObject& cart = scene.CreateObject("cart");

    std::uniform_int_distribution<int> change(0, 11);
    auto query = [&](const char* when) {
        const Vec3 at(u(rng), 0.f, u(rng));
        const Vec3 half(std::abs(u(rng)) * 0.5f, 1.f, std::abs(u(rng)) * 0.5f);
        Check(at - half, at + half, when);
    };
    for (int frame = 0; frame < 250; ++frame) {
        for (int k = 0; k < 3; ++k) {
            std::uniform_int_distribution<size_t> pick(0, colliders.size() - 1);
            Collider* c = colliders[pick(rng)].Get();
            if (!c) {
                make();
                continue;
            }
            Transform& t = c->GetTransform();
            switch (change(rng)) {
            case 0:
                t.SetPosition(t.Position() + Vec3(u(rng), 0.f, u(rng)) * 0.2f);
                break;
            case 1:
                c->SetTrigger(!c->IsTrigger());
                break;
            case 2:
                c->SetEnabled(!c->Enabled());
                break;
            case 3:
                c->GetSceneObject().SetActive(!c->GetSceneObject().ActiveSelf());
                break;
            case 4:
                c->SetCenter({u(rng) * 0.1f, 0.f, 0.f});
                break;
            case 5:
                c->SetLayer((c->Layer() + 1) % 4);
                break;
            case 6:
                t.SetParent(t.Parent() ? nullptr : &cart.GetTransform());
                break;
            case 7:
                cart.GetTransform().SetPosition({u(rng) * 0.3f, 0.f, 0.f});
                break;
            case 8:
                t.SetLocalScale(Vec3(1.f + std::abs(u(rng)) * 0.2f));
                break;
            case 9:
                scene.Destroy(c->GetSceneObject());
                break;
            case 10:
                scene.DestroyImmediate(c->GetSceneObject());
                break;
            default:
                break; // stays still
            }
            query("after a change");
        }
        scene.Step(0.02f);
        query("after a step");
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GT(found, 300) << "the queries met colliders";
}

// Colliders that are still, refreshed at the last step, or changed since, each come in the order they joined.
TEST_F(QuerySolidTest, CollidersOfEveryStateComeInTheOrderTheyJoined) {
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = scene.CreateObject("b" + std::to_string(i));
        o.GetTransform().SetPosition({0.1f * static_cast<float>(i), 0.f, 0.f});
        boxes.push_back(&o.AddComponent<BoxCollider>());
        boxes.back()->SetLayer(i % 2);
    }
    for (int i = 0; i < 3; ++i)
        scene.Step(0.02f); // all resting
    boxes[2]->SetEnabled(false);
    boxes[2]->SetEnabled(true); // joins again: now the last
    boxes[1]->SetSize(Vec3(2.f));
    scene.Step(0.02f);                                       // b1 and b2 refreshed at this step
    boxes[3]->GetTransform().SetPosition({0.3f, 0.f, 0.1f}); // changed since
    std::vector<Collider*> out;
    physics.QuerySolid(Vec3(-1.f), Vec3(1.f), out);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"b0", "b1", "b3", "b2"}));
}

// The resting grid walks only the cells its pieces may cover; they follow the pieces when the group is
// emptied and filled again far away, or spread out.
TEST_F(QuerySolidTest, StillCollidersAreFoundWhereverTheGroupMovesOrSpreads) {
    auto box = [&](const std::string& name, const Vec3& at) -> SceneObject& {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize(Vec3(0.4f));
        return o;
    };
    SceneObject& first = box("first", {0, 0, 0});
    for (int i = 0; i < 3; ++i)
        scene.Step(0.02f);
    Check(Vec3(-0.1f), Vec3(0.1f), "the first piece");
    scene.Destroy(first);
    for (int i = 0; i < 3; ++i)
        scene.Step(0.02f);
    box("far", {40, 0, -30});
    for (int i = 0; i < 3; ++i)
        scene.Step(0.02f);
    box("near", {1, 0, 1});
    box("behind", {-60, 0, 70});
    for (int i = 0; i < 3; ++i)
        scene.Step(0.02f);
    for (const Vec3& at : {Vec3(0.f), Vec3(40, 0, -30), Vec3(1, 0, 1), Vec3(-60, 0, 70), Vec3(20, 0, 20)})
        Check(at - Vec3(0.1f), at + Vec3(0.1f), "at a piece or between them");
    std::vector<Collider*> all;
    physics.QuerySolid(Vec3(-100.f), Vec3(100.f), all);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"far", "near", "behind"}));
    EXPECT_EQ(found, 4);
}

} // namespace
