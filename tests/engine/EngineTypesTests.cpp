/*
 * Builds objects from inline JSON through a scene's Templates, instantiates them and reads the
 * component fields back from the copy, so a value lost either in loading or in copying shows up.
 * Two further tests feed data that has to end in a LoadError, and the last asks the Registry for
 * slider limits without building a scene. Each loading test has a Scene of its own. No test here
 * registers the engine's types: they must be in the Registry before the first test runs, which the
 * test program's global environment sees to.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/data/Templates.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowdTuning.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoPlayer.h"

using namespace Engine;

namespace {

TEST(EngineTypes, ComponentsAndTheirFieldsLoadAndCopy) {
    Scene scene;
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
    // ASSERT leaves the test at once, where EXPECT would go on and dereference a null pointer
    // below. The Light is checked only for being there.
    ASSERT_TRUE(motor && video && particles && hall.GetComponent<Light>());
    EXPECT_FLOAT_EQ(motor->radius, 0.5f);
    EXPECT_FLOAT_EQ(motor->turnSpeed, 720.f);
    EXPECT_FLOAT_EQ(video->duration, 12.5f);
    EXPECT_FALSE(video->IsPlaying()) << "playOnAwake false was read before waking";
    EXPECT_FALSE(particles->loop);
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(particles->bursts.size(), 1u);
    EXPECT_EQ(particles->bursts[0].count, 40);
    ASSERT_EQ(particles->startColors.size(), 2u);
    // The two colours are written in different forms in the data, "#FF0000" and [0, 1, 0, 1]; a
    // single list may mix them.
    EXPECT_EQ(particles->startColors[1], (Color{0, 1, 0, 1}));
}

// The misspelt "lenght" is deliberate. It sits in an element of the "states" list, one level below
// the component's own fields, so the refusal has to reach nested structures too.
TEST(EngineTypes, UnknownFieldIsRefused) {
    Scene scene;
    EXPECT_THROW(scene.System<Templates>().LoadFromText("bad.json", R"({ "name": "X",
        "components": [ { "type": "Animator", "states": [ { "name": "Idle", "lenght": 2 } ] } ] })"),
                 LoadError);
}

// The camera, navigation and collider fields with their limits, read from data and kept by a copy.
TEST(EngineTypes, CameraNavigationAndColliderFieldsLoadAndCopy) {
    Scene scene;
    SceneObject& proto = scene.System<Templates>().LoadFromText("level.json", R"({ "name": "Level",
        "components": [
            { "type": "Camera", "fieldOfView": 40, "orthographic": true, "depth": 2 },
            { "type": "NavSurface", "kind": "Obstacle", "size": [4, 0, 2] },
            { "type": "NavGraph", "cellSize": 0.25, "scanOnStart": false },
            { "type": "NavAgent", "speed": 3.5, "avoidOthers": false },
            { "type": "NavCrowdTuning", "avoidanceVelocityBias": 0.75, "stepInterval": 0.1 },
            { "type": "SphereCollider", "radius": 0.4, "isTrigger": true } ] })");
    SceneObject& level = Instantiate(proto);
    auto* camera = level.GetComponent<Camera>();
    auto* surface = level.GetComponent<NavSurface>();
    auto* graph = level.GetComponent<NavGraph>();
    auto* agent = level.GetComponent<NavAgent>();
    auto* tuning = level.GetComponent<NavCrowdTuning>();
    auto* sphere = level.GetComponent<SphereCollider>();
    ASSERT_TRUE(camera && surface && graph && agent && tuning && sphere);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.f);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->depth, 2.f);
    // An enumeration is written by name in the data and arrives as its value.
    EXPECT_EQ(surface->kind, NavSurfaceKind::Obstacle);
    EXPECT_EQ(surface->size, (Vec3{4, 0, 2}));
    EXPECT_FLOAT_EQ(graph->cellSize, 0.25f);
    EXPECT_FALSE(graph->scanOnStart);
    EXPECT_FLOAT_EQ(agent->speed, 3.5f);
    EXPECT_FALSE(agent->avoidOthers);
    EXPECT_FLOAT_EQ(tuning->avoidanceVelocityBias, 0.75f);
    EXPECT_FLOAT_EQ(tuning->stepInterval, 0.1f);
    // The collider is read through Radius() and IsTrigger(), while the components above are read
    // through their fields.
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.4f);
    EXPECT_TRUE(sphere->IsTrigger());
}

// Each case breaks one rule: 0 is under the cell size minimum of 0.01, -1 is under the step
// interval minimum of 0, and "Lava" is no name of the enumeration.
TEST(EngineTypes, ValuesBelowAFieldsMinimumOrOutsideItsNamesAreRefused) {
    struct Case {
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {R"({ "type": "NavGraph", "cellSize": 0 })", "field 'cellSize' of NavGraph: expected a value of at least 0.01"},
        {R"({ "type": "NavCrowdTuning", "stepInterval": -1 })", "field 'stepInterval' of NavCrowdTuning: expected a value of at least 0"},
        {R"({ "type": "NavSurface", "kind": "Lava" })", "field 'kind' of NavSurface: expected one of the values"},
    };
    Scene scene;
    for (const Case& c : cases) {
        // The case holds only the component; this wraps it in the smallest object that can carry
        // it.
        const std::string json = std::string(R"({ "name": "X", "components": [ )") + c.component + " ] }";
        try {
            scene.System<Templates>().LoadFromText("bad.json", json);
            // Reached only if the load did not throw. ADD_FAILURE records it and lets the loop go
            // on to the next case.
            ADD_FAILURE() << "accepted: " << c.component;
        } catch (const LoadError& e) {
            // Searches anywhere in the text, since the message may begin with the file name and
            // the place in the data.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << "got: " << e.what();
        }
    }
}

// The inspector's slider limits travel with the fields.
TEST(EngineTypes, RangesReachTheInspector) {
    struct Case {
        const char* type;
        const char* field;
        float min, max;
    };
    // The limits are small whole numbers, which a float holds exactly, so the checks below can use
    // EXPECT_EQ without a tolerance.
    for (const Case& c : {Case{"Camera", "fieldOfView", 1, 179}, Case{"BoxCollider", "layer", 0, 31},
                          Case{"NavCrowdTuning", "avoidanceVelocityBias", 0, 1}}) {
        const TypeInfo* type = Registry::Find(c.type);
        // A missing type or field ends the test here, before the pointer is used.
        ASSERT_TRUE(type) << c.type;
        const FieldInfo* field = type->FindField(c.field);
        ASSERT_TRUE(field) << c.type << "." << c.field;
        EXPECT_EQ(field->attributes.rangeMin, c.min) << c.type << "." << c.field;
        EXPECT_EQ(field->attributes.rangeMax, c.max) << c.type << "." << c.field;
    }
}

} // namespace
