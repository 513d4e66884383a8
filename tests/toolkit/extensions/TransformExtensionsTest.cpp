/*
 * Checks the shortcuts that set a transform or switch an object on and off, called on a scene
 * object as well as on one of its components. The setters with optional axes run from a table, so
 * each goes through the same two checks: nothing given changes nothing, and one given axis changes
 * just that axis. The whole-value setters are checked one by one for the property and space they
 * write to. The last tests cover visibility, including receivers that are destroyed or were never
 * set.
 */
#include "toolkit/extensions/TransformExtensions.h"

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

using Engine::Quat;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vec3;
using Toolkit::TransformExtensions;
using OptFloat = std::optional<float>;

namespace {

// Stands in for an arbitrary component, so calls through it must reach the object it sits on.
struct Probe : Engine::Component {};

// The label tells which setter failed, since many of the calls come from loops.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// A child under a moved, turned and scaled parent, so world and local values differ.
class TransformExtensionsTest : public ::testing::Test {
protected:
    // The child's local (4, 5, 6) doubles to (8, 10, 12), turns to (12, 10, -8) and moves to the
    // world position (13, 12, -5). A setter that wrote to the wrong space would be far outside the
    // tolerance.
    TransformExtensionsTest() {
        parent.GetTransform().SetPosition(Vec3(1, 2, 3));
        parent.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
        parent.GetTransform().SetLocalScale(Vec3(2));
        child.GetTransform().SetLocalPosition(Vec3(4, 5, 6));
        child.GetTransform().SetLocalEulerAngles(Vec3(10, 20, 5));
        child.GetTransform().SetLocalScale(Vec3(1, 2, 3));
    }
    Engine::Scene scene;
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& child = scene.CreateObject("Child", &parent);
    // Sits on child, so both receivers lead to the same transform and can be swapped freely in the
    // tests.
    Probe& probe = child.AddComponent<Probe>();
};

// One row of the table: how to read a property back, and its setter for each kind of receiver.
struct OptionalSetter {
    const char* name;
    std::function<Vec3(const Transform&)> read;
    std::function<void(SceneObject&, OptFloat, OptFloat, OptFloat)> onObject;
    std::function<void(Engine::Component&, OptFloat, OptFloat, OptFloat)> onComponent;
};

// Builds a row from the setter and the getter that reads it back. The setters are overloaded, and
// a bare overloaded name can't initialise a std::function, so each call is wrapped in a lambda
// that fixes the receiver type. #Name turns the setter's name into the label.
#define SETTER(Name, Read)                                                                                   \
    OptionalSetter {                                                                                         \
#Name, [](const Transform& t) { return t.Read(); },                                                    \
            [](SceneObject& o, OptFloat x, OptFloat y, OptFloat z) { TransformExtensions::Name(o, x, y, z); }, \
            [](Engine::Component& c, OptFloat x, OptFloat y, OptFloat z) { TransformExtensions::Name(c, x, y, z); }     \
    }

const OptionalSetter kOptionalSetters[] = {
    SETTER(SetLocalPosition, LocalPosition),
    SETTER(SetPosition, Position),
    SETTER(SetEulerAngles, EulerAngles),
    SETTER(SetLocalEulerAngles, LocalEulerAngles),
    SETTER(SetScale, LocalScale),
};

TEST_F(TransformExtensionsTest, OptionalFormsWithNothingGivenChangeNothing) {
    for (const auto& s : kOptionalSetters) {
        const Vec3 before = s.read(child.GetTransform());
        // The rotation is compared as well, as a position or scale setter must not disturb it and
        // an Euler setter must not alter it by writing back what it read.
        const Quat rotation = child.GetTransform().LocalRotation();
        // An empty brace is an optional without a value, meaning the axis was not given.
        s.onObject(child, {}, {}, {});
        s.onComponent(probe, {}, {}, {});
        ExpectNear(s.read(child.GetTransform()), before, s.name);
        EXPECT_LT(Engine::Math::Angle(child.GetTransform().LocalRotation(), rotation), 0.01f) << s.name;
    }
}

TEST_F(TransformExtensionsTest, OneGivenComponentChangesOnlyThatComponent) {
    for (const auto& s : kOptionalSetters) {
        for (int axis = 0; axis < 3; ++axis) {
            for (bool viaComponent : {false, true}) {
                // Read afresh on each pass because the changes add up: local x goes from 4 to 11
                // through the object and then to 18 through the component.
                Vec3 expected = s.read(child.GetTransform());
                const float value = expected[axis] + 7.f; // also keeps Euler x well inside -90 .. 90
                expected[axis] = value;
                // All three start without a value, so just the chosen axis is passed.
                OptFloat args[3];
                args[axis] = value;
                if (viaComponent)
                    s.onComponent(probe, args[0], args[1], args[2]);
                else
                    s.onObject(child, args[0], args[1], args[2]);
                // Compares all three axes, which also catches a change to the two that were not
                // given.
                ExpectNear(s.read(child.GetTransform()), expected, s.name);
            }
        }
    }
}

TEST_F(TransformExtensionsTest, WholeValueFormsSetTheirPropertyInTheirSpace) {
    Transform& t = child.GetTransform();
    TransformExtensions::SetPosition(child, Vec3(9, 8, 7));
    ExpectNear(t.Position(), Vec3(9, 8, 7), "world position");
    TransformExtensions::SetLocalPosition(probe, Vec3(-1, 0, 1));
    ExpectNear(t.LocalPosition(), Vec3(-1, 0, 1), "local position");
    TransformExtensions::SetScale(probe, Vec3(3, 4, 5));
    ExpectNear(t.LocalScale(), Vec3(3, 4, 5), "scale is local");

    const Quat q = Engine::Math::Euler(Vec3(0, 45, 30));
    // Rotations are compared by the angle between them, because q and -q stand for the same
    // rotation and a comparison of components could fail. The parent's 90 degree turn keeps world
    // and local rotation apart, so writing to the wrong one would be noticed.
    TransformExtensions::SetRotation(child, q);
    EXPECT_LT(Engine::Math::Angle(t.Rotation(), q), 0.01f);
    TransformExtensions::SetRotation(probe, Vec3(20, 0, 0));
    EXPECT_LT(Engine::Math::Angle(t.Rotation(), Engine::Math::Euler(Vec3(20, 0, 0))), 0.01f)
        << "the Euler form sets the world rotation";
    TransformExtensions::SetLocalRotation(probe, Vec3(0, 30, 0));
    EXPECT_LT(Engine::Math::Angle(t.LocalRotation(), Engine::Math::Euler(Vec3(0, 30, 0))), 0.01f);
    // The same q as before, now read back as the local rotation.
    TransformExtensions::SetLocalRotation(child, q);
    EXPECT_LT(Engine::Math::Angle(t.LocalRotation(), q), 0.01f);
    TransformExtensions::SetEulerAngles(probe, Vec3(0, 10, 0));
    EXPECT_LT(Engine::Math::Angle(t.Rotation(), Engine::Math::Euler(Vec3(0, 10, 0))), 0.01f);
    TransformExtensions::SetLocalEulerAngles(child, Vec3(0, 0, 15));
    EXPECT_LT(Engine::Math::Angle(t.LocalRotation(), Engine::Math::Euler(Vec3(0, 0, 15))), 0.01f);
}

TEST_F(TransformExtensionsTest, ShowAndHideActOnTheObjectOfEitherReceiver) {
    // Hiding through one receiver and showing through the other proves that both act on the
    // child's own active flag.
    TransformExtensions::Hide(probe);
    EXPECT_FALSE(child.ActiveSelf());
    TransformExtensions::Show(child);
    EXPECT_TRUE(child.ActiveSelf());
    TransformExtensions::Hide(child);
    // The component must still reach its object while that object is inactive.
    TransformExtensions::Show(probe);
    EXPECT_TRUE(child.ActiveSelf());
    // The safe forms take a Ref, and with a live target they must behave like the plain ones.
    TransformExtensions::SafeHide(Engine::Ref<Probe>(probe));
    EXPECT_FALSE(child.ActiveSelf());
    TransformExtensions::SafeShow(Engine::Ref<SceneObject>(child));
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(TransformExtensionsTest, SafeFormsIgnoreDestroyedAndMissingReceivers) {
    // A separate object is destroyed here, so that child survives and can be checked at the end.
    SceneObject& other = scene.CreateObject("Other");
    Engine::Ref<SceneObject> gone(other);
    Engine::Ref<Probe> goneComponent(probe);
    scene.Destroy(other);
    // Removes the component alone, and its object stays in the scene.
    scene.Destroy(probe);
    // Both Refs are expected to be empty after this step, and the asserts confirm it before the
    // calls rely on it.
    scene.Step(1.f / 60.f);
    ASSERT_FALSE(gone);
    ASSERT_FALSE(goneComponent);
    TransformExtensions::SafeShow(gone);
    TransformExtensions::SafeHide(gone);
    TransformExtensions::SafeShow(goneComponent);
    TransformExtensions::SafeHide(goneComponent);
    // These Refs never had a target, unlike the ones above that lost theirs.
    TransformExtensions::SafeHide(Engine::Ref<SceneObject>());
    TransformExtensions::SafeShow(Engine::Ref<Engine::Component>());
    EXPECT_TRUE(child.ActiveSelf()) << "the destroyed component's object is untouched";
}

} // namespace
