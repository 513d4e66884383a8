#pragma once
// Components of the demo scene: a joystick-driven walker and agents that walk between points.
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"

namespace App {

// Walks its character motor with the first floating joystick of the scene, relative to the main camera.
class JoystickWalker : public Engine::Component {
public:
    float speed = 4.f;
    void Update() override;
    static void Reflect(Engine::Fields<JoystickWalker>& f) { f.Field("speed", &JoystickWalker::speed).Range(0, 10); }
};

// Sends its navigation agent from point to point, round and round.
class Patrol : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> points;
    void Update() override;
    static void Reflect(Engine::Fields<Patrol>& f) { f.Field("points", &Patrol::points); }

private:
    size_t _next = 0;
};

// Shows a slider's value in a text and counts button presses (bound in data).
class DemoPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::SceneObject> label;
    int presses = 0;
    void Press() { ++presses; }
    void Update() override;
    static void Reflect(Engine::Fields<DemoPanel>& f) {
        f.Field("slider", &DemoPanel::slider);
        f.Field("label", &DemoPanel::label);
        f.Operation("Press", &DemoPanel::Press);
    }
};

void RegisterDemoTypes();

} // namespace App
