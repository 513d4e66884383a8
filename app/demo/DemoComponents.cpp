/*
 * Turns live input and scene state into motion and text through the components' Update calls.
 * Joystick tilt becomes motor input, a list of points becomes one navigation destination after
 * another, and a slider value with a press count becomes a label. An Update does nothing when a
 * partner it needs is absent.
 */
#include "app/demo/DemoComponents.h"

#include <cstdio>

#include "engine/motor/CharacterMotor.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "engine/ui/Text.h"

namespace App {

void JoystickWalker::Update() {
    auto* motor = GetComponent<Engine::CharacterMotor>();
    auto* joystick = GetScene().FindObjectOfType<Engine::FloatingJoystick>();
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!motor || !joystick || !camera) return;
    Engine::Vec3 forward = camera->GetTransform().Forward(), right = camera->GetTransform().Right();
    // Flattened before Normalize, so a camera pitched down at the ground does not slow the walk.
    forward.y = right.y = 0.f;
    const Engine::Vec3 dir = Engine::Math::Normalize(forward) * joystick->Vertical() +
                             Engine::Math::Normalize(right) * joystick->Horizontal();
    motor->SetInputs({dir * speed, dir});
}

void Patrol::Update() {
    auto* agent = GetComponent<Engine::NavAgent>();
    if (!agent || points.empty()) return;
    // Wraps after the last point: with three points, 3 becomes 0.
    _next %= points.size();
    if (!points[_next]) return;
    const Engine::Vec3 target = points[_next]->GetTransform().Position();
    // Comparing with the point's current position sends the agent on again when the point has
    // moved.
    if (!agent->HasDestination() || agent->Destination() != target) agent->SetDestination(target);
    else if (agent->ReachedDestination()) ++_next;
}

void DemoPanel::Update() {
    if (!slider || !label) return;
    if (auto* text = label->GetComponent<Engine::Text>()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "<b>Speed</b> %.1f   <color=#FF7A1A>%d</color> taps", slider->Value(), presses);
        text->text = buf;
    }
}

void RegisterDemoTypes() {
    Engine::Registry::Register<JoystickWalker>("JoystickWalker");
    Engine::Registry::Register<Patrol>("Patrol");
    Engine::Registry::Register<DemoPanel>("DemoPanel");
}

} // namespace App
