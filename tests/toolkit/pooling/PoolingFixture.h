#pragma once
// A scene with the Toolkit's types registered and a small template: "Crate" carrying a registered
// component with one field, and a child.
#include <gtest/gtest.h>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Scene.h"
#include "toolkit/ToolkitTypes.h"

struct PoolPayload : Engine::Component {
    int weight = 1;
    int awakeCalls = 0;
    void Awake() override { ++awakeCalls; }
    static void Reflect(Engine::Fields<PoolPayload>& f) { f.Field("weight", &PoolPayload::weight); }
};

class PoolingFixture : public ::testing::Test {
protected:
    PoolingFixture() {
        Toolkit::RegisterToolkitTypes();
        static const bool registered = [] {
            Engine::Registry::Register<PoolPayload>("PoolPayload");
            return true;
        }();
        (void)registered;
        crate.AddComponent<PoolPayload>().weight = 7;
        scene.CreateObject("Lid", &crate);
        crate.GetTransform().SetLocalPosition(Engine::Vec3(1, 2, 3));
    }
    void Frame(float dt = 1.f / 60.f) { scene.Step(dt); }

    Engine::Scene scene;
    Engine::SceneObject& holder = scene.CreateObject("Holder");
    Engine::SceneObject& crate = scene.CreateObject("Crate");
};
