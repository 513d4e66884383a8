#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

// The world matrix composed from the local values up the chain, with no cache involved.
Mat4 ReferenceWorld(const Transform& t) {
    const Mat4 local = glm::translate(Mat4(1.f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                       glm::scale(Mat4(1.f), t.LocalScale());
    return t.Parent() ? ReferenceWorld(*t.Parent()) * local : local;
}

Quat ReferenceRotation(const Transform& t) {
    return t.Parent() ? glm::normalize(ReferenceRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_LT(glm::length(a - b), 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

void ExpectMatchesReference(const Transform& t) {
    const Mat4 world = ReferenceWorld(t);
    ExpectNear(t.Position(), Vec3(world[3]), "position");
    EXPECT_GT(std::fabs(glm::dot(t.Rotation(), ReferenceRotation(t))), 0.9999f) << "rotation";
    const Mat4 cached = t.LocalToWorldMatrix();
    for (int c = 0; c < 4; ++c) ExpectNear(Vec3(cached[c]), Vec3(world[c]), "matrix column");
    const Vec3 p(0.3f, -1.2f, 2.5f);
    ExpectNear(t.TransformPoint(p), Vec3(world * Vec4(p, 1.f)), "transformed point");
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p, "round trip");
}

} // namespace

// Random edits of a small tree (local and world setters, reparenting) interleaved with reads of random
// nodes: every cached world value must match the one composed afresh, whatever was read in between.
TEST(TransformCache, WorldValuesFollowEveryChangeAboveThem) {
    Scene scene;
    std::vector<Transform*> nodes;
    SceneObject& root = scene.CreateObject("root");
    nodes.push_back(&root.GetTransform());
    for (int i = 1; i < 8; ++i) {
        SceneObject* parent = &nodes[static_cast<size_t>(i - 1) / 2]->Object();
        nodes.push_back(&scene.CreateObject("n" + std::to_string(i), parent).GetTransform());
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-2.f, 2.f);
    std::uniform_int_distribution<size_t> pick(0, nodes.size() - 1);
    auto vec = [&] { return Vec3(u(rng), u(rng), u(rng)); };
    for (int step = 0; step < 400; ++step) {
        Transform& t = *nodes[pick(rng)];
        switch (step % 7) {
        case 0: t.SetLocalPosition(vec()); break;
        case 1: t.SetLocalEulerAngles(vec() * 90.f); break;
        case 2: t.SetLocalScale(glm::abs(vec()) + Vec3(0.5f)); break;
        case 3: t.SetPosition(vec()); break;
        case 4: t.SetRotation(Math::Euler(vec() * 90.f)); break;
        case 5: {
            Transform& other = *nodes[pick(rng)];
            t.SetParent(&other, step % 2 == 0); // refused when it would make a cycle
            break;
        }
        case 6: t.LookAt(vec() * 5.f); break;
        }
        ExpectMatchesReference(*nodes[pick(rng)]);
        if (step % 50 == 0)
            for (Transform* n : nodes) ExpectMatchesReference(*n);
        if (HasFailure()) FAIL() << "at step " << step;
    }
}

TEST(TransformCache, WorldSettersLandWhereAsked) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    a.GetTransform().SetLocalPosition({1, 2, 3});
    a.GetTransform().SetLocalEulerAngles({0, 90, 0});
    a.GetTransform().SetLocalScale({2, 1, 0.5f});
    SceneObject& b = scene.CreateObject("b", &a);
    b.GetTransform().SetPosition({-4, 1, 7});
    b.GetTransform().SetRotation(Math::Euler({10, 20, 30}));
    ExpectNear(b.GetTransform().Position(), {-4, 1, 7}, "position");
    EXPECT_GT(std::fabs(glm::dot(b.GetTransform().Rotation(), Math::Euler({10, 20, 30}))), 0.9999f);
    a.GetTransform().SetLocalPosition({0, 0, 0});
    ExpectMatchesReference(b.GetTransform());
}

// A parent scaled to zero on one axis (items pop in from zero scale): points map back finitely, the flat
// axis to zero, as before.
TEST(TransformCache, ZeroScaleParentMapsBackFinitely) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    a.GetTransform().SetLocalPosition({1, 0, 0});
    a.GetTransform().SetLocalScale({0, 1, 1});
    SceneObject& b = scene.CreateObject("b", &a);
    b.GetTransform().SetPosition({5, 2, 3});
    const Vec3 local = b.GetTransform().LocalPosition();
    EXPECT_EQ(local.x, 0.f);
    EXPECT_FLOAT_EQ(local.y, 2.f);
    EXPECT_FLOAT_EQ(local.z, 3.f);
    ExpectNear(b.GetTransform().Position(), {1, 2, 3}, "flattened position");
}

namespace {

struct Counting : PlacementListener {
    const Transform* of = nullptr;
    int told = 0;
    uint32_t lastVersion = 0;
    void PlacementChanged() override {
        ++told;
        lastVersion = of->Version();
    }
};

} // namespace

// A listener is told each time the version moves on: by a change of the transform, of a parent, or a
// reparenting; and no longer once removed. Several listeners on one transform are each told.
TEST(TransformListeners, AreToldEachTimeTheVersionMovesOn) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& other = scene.CreateObject("other");
    SceneObject& child = scene.CreateObject("child", &parent);
    Transform& t = child.GetTransform();
    Counting a, b;
    a.of = b.of = &t;
    t.AddListener(a);
    t.AddListener(b);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"own position",
         [&] {
             t.SetLocalPosition({1, 0, 0});
         }},
        {"parent rotated",
         [&] {
             parent.GetTransform().SetLocalEulerAngles({0, 30, 0});
         }},
        {"parent scaled",
         [&] {
             parent.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"reparented", [&] { t.SetParent(&other.GetTransform()); }},
        {"new parent moved",
         [&] {
             other.GetTransform().SetPosition({0, 0, 4});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        (void)t.Position(); // read, as the physics system does when it refreshes a collider
        const uint32_t version = t.Version();
        const int before = a.told;
        change();
        EXPECT_NE(t.Version(), version);
        EXPECT_GE(a.told, before + 1);
        EXPECT_EQ(a.lastVersion, t.Version()) << "told of the latest version";
        EXPECT_EQ(b.told, a.told);
    }
    t.RemoveListener(a);
    (void)t.Position();
    t.SetLocalPosition({2, 0, 0});
    EXPECT_EQ(b.told, a.told + 1) << "only the listener still added";
    t.RemoveListener(b);
}

// Characters and agents write their placement every frame, also standing still: writing the value a
// transform holds leaves it and its descendants as they were (colliders under it stay at rest), while any
// other value, even -0 for 0, counts as a change.
TEST(TransformListeners, WritingTheHeldValueIsNoChange) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    root.GetTransform().SetPosition({0, 0, 2});
    SceneObject& parent = scene.CreateObject("parent", &root);
    SceneObject& child = scene.CreateObject("child", &parent);
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    p.SetLocalPosition({1, 0, 0});
    p.SetLocalScale({2, 2, 2});
    Counting listener;
    listener.of = &c;
    c.AddListener(listener);
    struct Case {
        const char* name;
        std::function<void()> held, other;
    };
    const std::vector<Case> cases = {
        // Exact through the root's plain translation (a general one may round).
        {"position", [&] { p.SetPosition(p.Position()); },
         [&] {
             p.SetPosition({3, 0, 2});
         }},
        {"local position", [&] { p.SetLocalPosition(p.LocalPosition()); },
         [&] {
             p.SetLocalPosition({1, 1, 0});
         }},
        {"local position, -0 for 0", [&] { p.SetLocalPosition(p.LocalPosition()); },
         [&] {
             p.SetLocalPosition({1, 1, -0.f});
         }},
        {"local rotation", [&] { p.SetLocalRotation(p.LocalRotation()); },
         [&] {
             p.SetLocalRotation(Math::Euler({0, 31, 0}));
         }},
        {"rotation", [&] { p.SetRotation(p.Rotation()); },
         [&] {
             p.SetRotation(Math::Euler({0, 32, 0}));
         }},
        {"local Euler angles",
         [&] {
             p.SetLocalEulerAngles({0, 32, 0});
         },
         [&] {
             p.SetLocalEulerAngles({0, 33, 0});
         }},
        {"local scale", [&] { p.SetLocalScale(p.LocalScale()); },
         [&] {
             p.SetLocalScale({2, 2, 0});
         }},
        {"local scale, -0 for 0", [&] { p.SetLocalScale(p.LocalScale()); },
         [&] {
             p.SetLocalScale({2, 2, -0.f});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Mat4 world = c.LocalToWorldMatrix(); // read, as a collider's refresh does
        const uint32_t version = c.Version();
        const int told = listener.told;
        k.held();
        EXPECT_EQ(c.Version(), version);
        EXPECT_EQ(listener.told, told);
        EXPECT_EQ(c.LocalToWorldMatrix(), world);
        k.other();
        EXPECT_NE(c.Version(), version);
        EXPECT_EQ(listener.told, told + 1);
    }
    c.RemoveListener(listener);
}
