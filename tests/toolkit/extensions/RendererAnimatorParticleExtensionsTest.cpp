/*
 * Checks the helpers for materials, blend shapes, animators and particle systems against real
 * objects in a scene. Tests set up a component, call the helper and read the result back from the
 * component, from the animator's recorded calls or from captured log lines. Tests of destroyed
 * receivers take a Ref first, destroy the target and step the scene, and then use the Ref, which
 * by then is empty. Several of those calls have no assertion after them: returning normally is the
 * result being tested.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/extensions/AnimatorExtensions.h"
#include "toolkit/extensions/ParticleSystemExtensions.h"
#include "toolkit/extensions/RendererExtensions.h"

using Engine::Color;
using Engine::Log;
using Engine::LogLevel;
using Engine::Material;
using namespace Toolkit;

namespace {

const Color kRed{1, 0, 0, 1};

TEST(RendererExtensionsTest, SetColorPrefersBaseColorAndTheNamedFormsNeedTheProperty) {
    // With both properties present only _BaseColor is written, and _Color keeps its white.
    Material both("Both");
    both.SetColor("_Color", Color::White());
    both.SetColor("_BaseColor", Color::White());
    RendererExtensions::SetColor(both, kRed);
    EXPECT_EQ(both.GetColor("_BaseColor"), kRed);
    EXPECT_EQ(both.GetColor("_Color"), Color::White());

    Material none("None");
    RendererExtensions::SetColor(none, kRed);
    EXPECT_EQ(none.GetColor("_Color"), kRed) << "falls back to _Color without testing for it";

    Material plain("Plain");
    // The forms taking a name or an identifier skip a property the material lacks, and they don't
    // create it.
    RendererExtensions::SetColor(plain, "_EmissionColor", kRed);
    RendererExtensions::SetColor(plain, Material::PropertyToID("_EmissionColor"), kRed);
    EXPECT_FALSE(plain.HasProperty("_EmissionColor"));
    // Once the material has the property, the same call takes effect.
    plain.SetColor("_EmissionColor", Color::Black());
    RendererExtensions::SetColor(plain, "_EmissionColor", kRed);
    EXPECT_EQ(plain.GetColor("_EmissionColor"), kRed);
    EXPECT_EQ(RendererExtensions::ColorProperty(), Material::PropertyToID("_Color"));
    EXPECT_EQ(RendererExtensions::BaseColorProperty(), Material::PropertyToID("_BaseColor"));
}

TEST(RendererExtensionsTest, ChangeMaterialInsideTheListOrLogsTheIndex) {
    Engine::Scene scene;
    auto& renderer = scene.CreateObject("r").AddComponent<Engine::MeshRenderer>();
    renderer.SetMaterials({Material("A"), Material("B"), Material("C")});
    RendererExtensions::ChangeMaterial(renderer, Material("X"), 1);
    EXPECT_EQ(renderer.Materials()[1].Name(), "X");
    // Leaving out the index replaces the first material.
    RendererExtensions::ChangeMaterial(renderer, Material("Y"));
    EXPECT_EQ(renderer.Materials()[0].Name(), "Y");
    // 3 is one past the last index and -1 is below the first, so both ends of the range are
    // covered.
    for (int bad : {3, -1}) {
        // A new capture for each pass keeps the message for 3 from being seen while -1 is checked.
        Log::Capture log;
        RendererExtensions::ChangeMaterial(renderer, Material("Z"), bad);
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "Renderer doesn't have a material at " + std::to_string(bad)));
        // Stops the test if the list changed size, since the lines below index into it.
        ASSERT_EQ(renderer.MaterialCount(), 3);
        EXPECT_EQ(renderer.Materials()[0].Name(), "Y");
        EXPECT_EQ(renderer.Materials()[1].Name(), "X");
        EXPECT_EQ(renderer.Materials()[2].Name(), "C");
    }
}

class BlendShapeTest : public ::testing::Test {
protected:
    // Two names differ only in case, so a lookup that ignored case would return 0 for "fat"
    // instead of 2.
    BlendShapeTest() { skin.mesh.blendShapes = {"Fat", "Smile", "fat"}; }
    Engine::Scene scene;
    Engine::SkinnedMeshRenderer& skin = scene.CreateObject("s").AddComponent<Engine::SkinnedMeshRenderer>();
};

TEST_F(BlendShapeTest, IndexByExactName) {
    // 99 is neither a valid index nor the -1 for not found, so it shows whether the call wrote to
    // the output.
    int index = 99;
    RendererExtensions::GetBlendShapeIndex(&skin, "fat", index);
    EXPECT_EQ(index, 2);
    RendererExtensions::GetBlendShapeIndex(&skin, "Missing", index);
    EXPECT_EQ(index, -1);
    // Reset because the previous lookup already left -1 here.
    index = 99;
    RendererExtensions::GetBlendShapeIndex(nullptr, "Fat", index);
    EXPECT_EQ(index, -1);
}

TEST_F(BlendShapeTest, ByIndexClampsByNameDoesNot) {
    // Setting by index limits the weight to 0 .. 100, so 150 is stored as 100 and -5 as 0. Setting
    // by name stores 150 unchanged. Reading through the other form each time shows that both reach
    // the same weight.
    RendererExtensions::SetBlendShapeWeight(&skin, 0, 150.f);
    EXPECT_EQ(RendererExtensions::GetBlendShapeWeight(&skin, 0), 100.f);
    RendererExtensions::SetBlendShapeWeight(&skin, 1, -5.f);
    EXPECT_EQ(RendererExtensions::GetBlendShapeWeight(&skin, "Smile"), 0.f);
    RendererExtensions::SetBlendShapeWeight(&skin, "Smile", 150.f);
    EXPECT_EQ(RendererExtensions::GetBlendShapeWeight(&skin, 1), 150.f);

    Log::Capture log;
    // Three shapes give the valid indices 0 to 2, so 3 and -1 fall just outside.
    RendererExtensions::SetBlendShapeWeight(&skin, 3, 50.f);
    RendererExtensions::SetBlendShapeWeight(&skin, -1, 50.f);
    RendererExtensions::SetBlendShapeWeight(&skin, "Missing", 50.f);
    EXPECT_TRUE(log.Lines().empty()) << "out of range is simply ignored";
    EXPECT_EQ(RendererExtensions::GetBlendShapeWeight(&skin, 3), 0.f);
}

TEST_F(BlendShapeTest, DestroyedRendererDoesNothingAndReadsZero) {
    // A weight other than zero beforehand means the zeros read later can't be a leftover value.
    RendererExtensions::SetBlendShapeWeight(&skin, 0, 40.f);
    Engine::Ref<Engine::SkinnedMeshRenderer> gone(skin);
    scene.Destroy(skin);
    // The Ref is expected to be empty after this step, which is why it comes between Destroy and
    // the checks.
    scene.Step(1.f / 60.f);
    ASSERT_FALSE(gone);
    RendererExtensions::SetBlendShapeWeight(gone, 0, 10.f);
    RendererExtensions::SetBlendShapeWeight(gone, "Fat", 10.f);
    EXPECT_EQ(RendererExtensions::GetBlendShapeWeight(gone, 0), 0.f);
    EXPECT_EQ(RendererExtensions::GetBlendShapeWeight(gone, "Fat"), 0.f);
}

class AnimatorExtensionsTest : public ::testing::Test {
protected:
    AnimatorExtensionsTest() {
        // The object is inactive while the states are filled in and is switched on once they are
        // complete. Clearing the calls afterwards lets each test count from zero.
        holder.SetActive(false);
        // The Idle clip gets neither a name nor an identifier of its own, while Walk gets both.
        // That way the lookups cover the defaults as well as explicit values.
        Engine::AnimatorState idle, walk;
        idle.name = "Idle";
        idle.clip.length = 2.f;
        walk.name = "Walk";
        walk.clip.name = "Walk";
        walk.clip.length = 0.75f;
        walk.clip.id = 4242;
        anim.states = {idle, walk};
        holder.SetActive(true);
        anim.ClearCalls();
    }
    Engine::Scene scene;
    // The order of these members matters: the object comes from the scene and the animator from
    // the object.
    Engine::SceneObject& holder = scene.CreateObject("a");
    Engine::Animator& anim = holder.AddComponent<Engine::Animator>();
};

TEST_F(AnimatorExtensionsTest, PlayByType) {
    // DurationOnly must leave the animator alone, so no call is recorded.
    AnimatorExtensions::PlayAnimationByType(anim, "Walk", AnimationPlayType::DurationOnly);
    EXPECT_TRUE(anim.Calls().empty());
    AnimatorExtensions::PlayAnimationByType(anim, "Walk", AnimationPlayType::Regular);
    EXPECT_EQ(anim.PlayCount("Walk"), 1);
    AnimatorExtensions::PlayAnimationByType(anim, "Idle", AnimationPlayType::CrossFade, 0.3f);
    ASSERT_EQ(anim.CrossFadeCount("Idle"), 1);
    EXPECT_FLOAT_EQ(anim.Calls().back().transition, 0.3f);
    // Playing by hash is counted under the same name, which takes the count from 1 to 2.
    AnimatorExtensions::PlayAnimationByType(anim, Engine::Animator::StringToHash("Walk"),
                                            AnimationPlayType::Regular);
    EXPECT_EQ(anim.PlayCount("Walk"), 2);
}

TEST_F(AnimatorExtensionsTest, DurationMeasuresTheNamedClipAndPlaysByType) {
    EXPECT_EQ(AnimatorExtensions::Duration(anim, "Idle"), 2.f);
    EXPECT_TRUE(anim.Calls().empty()) << "DurationOnly plays nothing";
    EXPECT_EQ(AnimatorExtensions::Duration(anim, "Walk", AnimationPlayType::CrossFade, 0.2f), 0.75f);
    EXPECT_EQ(anim.CrossFadeCount("Walk"), 1);
    // An unknown clip gives 0 for each play type and must not start anything. The recorded calls
    // stay at the one cross-fade from above.
    for (auto type :
         {AnimationPlayType::DurationOnly, AnimationPlayType::Regular, AnimationPlayType::CrossFade})
        EXPECT_EQ(AnimatorExtensions::Duration(anim, "Run", type), 0.f);
    EXPECT_EQ(anim.Calls().size(), 1u) << "no clip, nothing played";
}

TEST_F(AnimatorExtensionsTest, IntegerFormsMatchTheClipIdentifier) {
    // Walk is found by its explicit identifier 4242, and Idle below by the hash of its name.
    EXPECT_EQ(AnimatorExtensions::Duration(anim, 4242, AnimationPlayType::DurationOnly), 0.75f);
    EXPECT_EQ(AnimatorExtensions::Duration(anim, Engine::Animator::StringToHash("Idle"),
                                           AnimationPlayType::Regular),
              2.f);
    EXPECT_EQ(anim.PlayCount("Idle"), 1) << "an unset clip identifier is the hash of its name";
    EXPECT_EQ(AnimatorExtensions::Duration(anim, 7), 0.f);
}

TEST_F(AnimatorExtensionsTest, YieldDurationWaitsTheClipOrOneFrame) {
    // An unknown clip gives a wait without a duration, and awaiting it costs one frame, as the
    // routine below measures.
    EXPECT_FALSE(AnimatorExtensions::YieldDuration(anim, "Run").HasWait());
    const DurationWait w = AnimatorExtensions::YieldDuration(anim, "Walk", AnimationPlayType::Regular);
    ASSERT_TRUE(w.HasWait());
    EXPECT_EQ(w.Seconds(), 0.75f);
    EXPECT_EQ(anim.PlayCount("Walk"), 1);

    struct Runner : Engine::Component {};
    auto& runner = scene.CreateObject("r").AddComponent<Runner>();
    int64_t walkedAt = -1, noneAt = -1;
    // The routine takes references as parameters and captures nothing. A coroutine keeps its
    // parameters in its own frame, but captures stay in the lambda object and would dangle if that
    // went away first. The locals referred to here outlive the run.
    auto routine = [](Engine::Animator& a, int64_t& walked, int64_t& none) -> Engine::Routine {
        co_await AnimatorExtensions::YieldDuration(a, "Run");
        none = Engine::Time::FrameCount();
        co_await AnimatorExtensions::YieldDuration(a, "Walk");
        walked = Engine::Time::FrameCount();
    };
    const int64_t start = Engine::Time::FrameCount();
    runner.StartRoutine(routine(anim, walkedAt, noneAt));
    scene.Run(1.f);
    EXPECT_EQ(noneAt, start + 1);
    // 0.75 seconds at 60 frames a second is 45 frames, and one more is allowed for rounding in the
    // summed time.
    EXPECT_GE(walkedAt - noneAt, 45);
    EXPECT_LE(walkedAt - noneAt, 46);
}

TEST_F(AnimatorExtensionsTest, SafeFormsIgnoreAMissingAnimator) {
    AnimatorExtensions::SafePlay(&anim, "Walk");
    AnimatorExtensions::SafeCrossFade(&anim, Engine::Animator::StringToHash("Idle"));
    EXPECT_EQ(anim.PlayCount("Walk"), 1);
    ASSERT_EQ(anim.CrossFadeCount("Idle"), 1);
    // 0.1 is the transition used when the caller gives none.
    EXPECT_FLOAT_EQ(anim.Calls().back().transition, 0.1f);
    Engine::Ref<Engine::Animator> gone(anim);
    // Destroying the object takes its animator along, so the Ref is empty after the step.
    scene.Destroy(holder);
    scene.Step(1.f / 60.f);
    AnimatorExtensions::SafePlay(gone, "Walk");
    AnimatorExtensions::SafePlay(gone, 1);
    AnimatorExtensions::SafeCrossFade(gone, "Walk");
    AnimatorExtensions::SafeCrossFade(gone, 1, 0.5f);
    AnimatorExtensions::SafePlay(nullptr, "Walk");
}

TEST(ParticleSystemExtensionsTest, SafePlayAndStopWithChildrenAndStopModes) {
    Engine::Scene scene;
    auto& parentObject = scene.CreateObject("p");
    auto& parent = parentObject.AddComponent<Engine::ParticleSystem>();
    auto& child = scene.CreateObject("c", &parentObject).AddComponent<Engine::ParticleSystem>();
    // Stopped first, so that the playing state seen below can only come from SafePlay.
    parent.Stop();
    // Passing false leaves the children out. The call without it further down includes them.
    ParticleSystemExtensions::SafePlay(&parent, false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
    ParticleSystemExtensions::SafePlay(&parent);
    EXPECT_TRUE(child.IsPlaying());
    parent.Emit(5);
    // StopEmitting lets the five live particles remain, while the default mode used next removes
    // them at once.
    ParticleSystemExtensions::SafeStop(&parent, true, Engine::StopEmitting);
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_EQ(parent.ParticleCount(), 5) << "mode 1 lets them live out";
    ParticleSystemExtensions::SafeStop(&parent);
    EXPECT_EQ(parent.ParticleCount(), 0);

    // Only the child component is destroyed, and the calls through its Ref must do nothing.
    Engine::Ref<Engine::ParticleSystem> gone(child);
    scene.Destroy(child);
    scene.Step(1.f / 60.f);
    ParticleSystemExtensions::SafePlay(gone);
    ParticleSystemExtensions::SafeStop(gone);
    ParticleSystemExtensions::SafePlay(nullptr);
}

} // namespace
