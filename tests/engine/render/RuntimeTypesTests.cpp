/*
 * Loads objects with components from several engine modules out of JSON and checks that their
 * fields arrive, and that an unknown field stops the load. The assertions read the instantiated
 * copy and not the prototype, so a value has to survive both the parsing and the copying.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/data/Templates.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoPlayer.h"

using namespace Engine;

namespace {

TEST(RuntimeTypes, ComponentsAndTheirFieldsLoadAndCopy) {
    Scene scene;
    // startColors mixes both colour notations, a hex string and an array of numbers, in one list.
    SceneObject& proto = scene.System<Templates>().LoadFromText("hall.json", R"({ "name": "Hall",
        "components": [
            { "type": "CharacterMotor", "radius": 0.5, "turnSpeed": 720 },
            { "type": "VideoPlayer", "duration": 12.5, "playOnAwake": false, "url": "" },
            { "type": "Light", "lightType": "Directional", "color": "#FFF0E0", "intensity": 1.5 },
            { "type": "ParticleSystem", "loop": false, "bursts": [ { "time": 0, "count": 40 } ],
              "startColors": ["#FF0000", [0, 1, 0, 1]], "shapeAngle": 60 } ] })");
    SceneObject& hall = Instantiate(proto);
    auto* motor = hall.GetComponent<CharacterMotor>();
    auto* video = hall.GetComponent<VideoPlayer>();
    auto* particles = hall.GetComponent<ParticleSystem>();
    // Fatal on purpose: the lines below dereference these pointers. The size checks further down
    // guard the indexing in the same way.
    ASSERT_TRUE(motor && video && particles && hall.GetComponent<Light>());
    EXPECT_FLOAT_EQ(motor->radius, 0.5f);
    EXPECT_FLOAT_EQ(motor->turnSpeed, 720.f);
    EXPECT_FLOAT_EQ(video->duration, 12.5f);
    EXPECT_FALSE(video->IsPlaying()) << "playOnAwake false was read before waking";
    EXPECT_FALSE(particles->loop);
    ASSERT_EQ(particles->bursts.size(), 1u);
    EXPECT_EQ(particles->bursts[0].count, 40);
    ASSERT_EQ(particles->startColors.size(), 2u);
    EXPECT_EQ(particles->startColors[1], (Color{0, 1, 0, 1}));
}

TEST(RuntimeTypes, UnknownFieldIsRefused) {
    Scene scene;
    // The unknown key sits in an entry of a nested list, so the check must reach deeper than the
    // component's own fields.
    EXPECT_THROW(scene.System<Templates>().LoadFromText("bad.json", R"({ "name": "X",
        "components": [ { "type": "Animator", "states": [ { "name": "Idle", "lenght": 2 } ] } ] })"),
                 LoadError);
}

} // namespace
