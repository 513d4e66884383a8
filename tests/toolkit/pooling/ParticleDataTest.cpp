/*
 * Plays a particle effect from a template, either on the template itself or on a short-lived copy.
 * A copy is placed by explicit position and rotation or by the template's own local placement
 * under a parent, starts at once and is destroyed when the lifetime set in the data has passed.
 * The tests step the scene across that moment and watch the copy through a reference that turns
 * empty on destruction.
 */
#include "toolkit/pooling/ParticleData.h"

#include "engine/core/Log.h"
#include "toolkit/pooling/PoolingFixture.h"

using Engine::Log;
using Engine::LogLevel;
using Engine::ParticleSystem;
using Engine::Vec3;
using Toolkit::ParticleData;

namespace {

class ParticleDataTest : public PoolingFixture {
protected:
    // The template sits one unit up and the holder ten units along x, so local and world placement
    // of a copy give different numbers.
    ParticleDataTest() {
        effectObject.GetTransform().SetLocalPosition(Vec3(0, 1, 0));
        effect.playOnAwake = false; // copies must not start by themselves
        effect.Stop();              // it started when it was added
        effect.loop = true;
        data.effect = &effect;
        data.lifeTime = 0.5f;
        holder.GetTransform().SetPosition(Vec3(10, 0, 0));
    }
    Engine::SceneObject& effectObject = scene.CreateObject("Sparks");
    ParticleSystem& effect = effectObject.AddComponent<ParticleSystem>();
    ParticleData data;
};

TEST_F(ParticleDataTest, WithoutAnEffectEveryOperationLogsAndGivesNothing) {
    ParticleData empty;
    Log::Capture log;
    empty.Play();
    EXPECT_EQ(empty.CreateAndPlay(Vec3(0), Engine::Quat(1, 0, 0, 0), nullptr), nullptr);
    EXPECT_EQ(empty.CreateAndPlay(nullptr), nullptr);
    // One error for each of the three calls, so none of them fails silently.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Particle effect has not been assigned"));
}

TEST_F(ParticleDataTest, PlayPlaysTheTemplateItself) {
    data.Play();
    EXPECT_TRUE(effect.IsPlaying());
}

TEST_F(ParticleDataTest, ACopyPlaysWhereAskedAndIsDestroyedAfterItsLifetime) {
    ParticleSystem* copy =
        data.CreateAndPlay(Vec3(1, 2, 3), Engine::Math::Euler(Vec3(0, 90, 0)), &holder.GetTransform());
    ASSERT_NE(copy, nullptr);
    // The raw pointer dangles once the copy is destroyed; this reference can still be tested then.
    Engine::Ref<ParticleSystem> alive(copy);
    EXPECT_NE(copy, &effect);
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_EQ(copy->GetSceneObject().Parent(), &holder);
    EXPECT_TRUE(Engine::Math::Equal(copy->GetTransform().Position(), Vec3(1, 2, 3)));
    copy->GetSceneObject().SetActive(false); // hiding it does not cancel its end
    // The lifetime is 0.5 s: at 0.45 s the copy must still exist, and at 0.55 s it must be gone.
    scene.Run(0.45f);
    EXPECT_TRUE(alive);
    scene.Run(0.1f);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(effect.IsPlaying()) << "the template is left alone";
}

TEST_F(ParticleDataTest, TheParentFormKeepsTheTemplatesLocalPlacement) {
    ParticleSystem* copy = data.CreateAndPlay(&holder.GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(0, 1, 0));
    // The holder's (10, 0, 0) plus the template's local (0, 1, 0).
    EXPECT_TRUE(Engine::Math::Equal(copy->GetTransform().Position(), Vec3(10, 1, 0)));
    Engine::Ref<ParticleSystem> alive(copy);
    scene.Run(0.6f);
    EXPECT_FALSE(alive);
}

} // namespace
