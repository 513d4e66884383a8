/*
 * Checks how the lazy singleton finds its component: it reuses the cached one, else takes an
 * active one from the scene, else creates an object. The cache is static and outlives scenes, so
 * each test makes its own Scene before asking for the instance.
 */
#include "toolkit/core/LazyComponentSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace {

class Lazy : public Toolkit::LazyComponentSingleton<Lazy> {};

TEST(LazyComponentSingletonTest, MakesAnObjectNamedTWhenTheSceneHasNone) {
    Engine::Scene scene;
    Lazy& first = Lazy::Instance();
    // The name is the literal letter T, not the name of the class.
    EXPECT_EQ(first.GetSceneObject().Name(), "T");
    EXPECT_EQ(first.GetSceneObject().Flags(), Engine::HideNone) << "not hidden, not kept across scenes";
    EXPECT_EQ(&Lazy::Instance(), &first);
    EXPECT_EQ(scene.FindObjectsOfType<Lazy>().size(), 1u);
}

TEST(LazyComponentSingletonTest, TakesTheFirstActiveOneWithoutADuplicateCheck) {
    Engine::Scene scene;
    // Created first but inactive, so the search has to pass over it and settle on A.
    auto& inactive = scene.CreateObject("Off");
    inactive.SetActive(false);
    inactive.AddComponent<Lazy>();
    Lazy& a = scene.CreateObject("A").AddComponent<Lazy>();
    scene.CreateObject("B").AddComponent<Lazy>();
    Engine::Log::Capture log;
    EXPECT_EQ(&Lazy::Instance(), &a);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LazyComponentSingletonTest, LooksAgainOnceTheCachedObjectIsDestroyed) {
    Engine::Scene scene;
    Lazy& a = scene.CreateObject("A").AddComponent<Lazy>();
    ASSERT_EQ(&Lazy::Instance(), &a);
    // B exists before A goes, so the later lookup finds B instead of creating an object.
    Lazy& b = scene.CreateObject("B").AddComponent<Lazy>();
    scene.Destroy(a.GetSceneObject());
    EXPECT_EQ(&Lazy::Instance(), &a) << "destruction waits for the end of the frame";
    scene.Step(1.f / 60.f);
    EXPECT_EQ(&Lazy::Instance(), &b);
}

TEST(LazyComponentSingletonTest, ASlotFromAnEarlierSceneCountsAsEmpty) {
    {
        Engine::Scene old;
        Lazy::Instance();
        EXPECT_TRUE(Lazy::HasInstance());
    }
    // Nothing cleared the slot by hand; the end of its scene is enough to make it count as empty.
    EXPECT_FALSE(Lazy::HasInstance());
    Engine::Scene scene;
    EXPECT_EQ(&Lazy::Instance().GetScene(), &scene);
}

} // namespace
