/*
 * Works out ground speed from the change of position between frames and emits dust once both speed
 * and waiting time suffice.
 */
#include "game/feel/FootDust.h"

#include "engine/core/Time.h"
#include "game/feel/GameJuice.h"

namespace Project::Scripts::Feel {

void FootDust::Start() {
    _last = GetTransform().Position();
}

void FootDust::Update() {
    const Engine::Vec3 now = GetTransform().Position();
    const float dt = Engine::Time::DeltaTime();
    const Engine::Vec3 step = now - _last;
    // Stored before the early return, so time without effects does not turn into one huge step.
    _last = now;
    const GameJuice* juice = GameJuice::Active();
    if (!juice || !dust || dt <= 0.f) return;
    _sincePuff += dt;
    const float speed = glm::length(Engine::Vec2(step.x, step.z)) / dt;
    if (speed < juice->dustMinSpeed || _sincePuff < juice->dustInterval) return;
    _sincePuff = 0.f;
    dust->Emit(juice->dustCount);
}

} // namespace Project::Scripts::Feel
