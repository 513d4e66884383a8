/*
 * Simulates particles on the CPU, one step per Update. A step first ages, moves and removes the
 * existing particles, then advances the cycle clock and emits for the stretch of time just
 * covered. Playing and emitting are separate states: a one-shot effect stops emitting at the end
 * of its cycle but keeps playing until its particles are gone. All random choices draw from the
 * component's own generator, so changing the number or order of draws changes what a given seed
 * produces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;
// Sums of float frame times fall short of round values by a hair; this much short counts as reached.
constexpr float kTimeTolerance = 1e-4f;
} // namespace

// Alpha falls linearly: at age 0.5 of a lifetime of 2 it is multiplied by 0.75. The lifetime check
// avoids a division by zero.
Color Particle::Current(bool fadeOut) const {
    Color c = color;
    if (fadeOut && lifetime > 0.f) c.a *= std::clamp(1.f - age / lifetime, 0.f, 1.f);
    return c;
}

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
    f.Field("duration", &ParticleSystem::duration);
    f.Field("loop", &ParticleSystem::loop);
    f.Field("playOnAwake", &ParticleSystem::playOnAwake);
    f.Field("rateOverTime", &ParticleSystem::rateOverTime);
    f.Field("bursts", &ParticleSystem::bursts);
    f.Field("startLifetime", &ParticleSystem::startLifetime);
    f.Field("startSpeed", &ParticleSystem::startSpeed);
    f.Field("startSize", &ParticleSystem::startSize);
    f.Field("startColors", &ParticleSystem::startColors);
    f.Field("fadeOut", &ParticleSystem::fadeOut);
    f.Field("gravityModifier", &ParticleSystem::gravityModifier);
    f.Field("shapeAngle", &ParticleSystem::shapeAngle).Range(0, 180);
    f.Field("shapeRadius", &ParticleSystem::shapeRadius);
    f.Field("maxParticles", &ParticleSystem::maxParticles).Min(0);
    f.Field("randomSeed", &ParticleSystem::randomSeed);
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    return GetSceneObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        // An effect that has stopped emitting but still has particles also counts as playing, so
        // it is not restarted here.
        if (p->_playing) continue;
        if (p->randomSeed != 0)
            p->_random.seed(p->randomSeed);
        else
            p->_random.seed(static_cast<uint32_t>(Random::Range(0, 0x7fffffff)));
        p->_playing = p->_emitting = true;
        p->_time = 0.f;
        p->_emitDebt = 0.f;
    }
}

// With StopEmitting the remaining particles still move and age, because Simulate steps them
// whether or not the effect is playing.
void ParticleSystem::Stop(bool withChildren, int stopBehavior) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->_playing = p->_emitting = false;
        p->_time = 0.f;
        if (stopBehavior == StopEmittingAndClear) p->_particles.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren))
        p->_particles.clear();
}

// Keeps the top 24 bits, which a float holds exactly, and scales them to 0 .. 1 with both ends
// reachable. Callers that turn the result into an index must allow for exactly 1.
float ParticleSystem::Draw01() {
    return static_cast<float>(_random() >> 8) * (1.f / 16777215.f);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    const Quat rotation = t.Rotation();
    const float cosMax = std::cos(std::clamp(shapeAngle, 0.f, 180.f) * kPi / 180.f);
    // Particles over the limit are dropped: with 990 alive and a maximum of 1000, Emit(50) adds
    // 10. A negative count adds none.
    count = std::min(count, std::max(0, maxParticles - ParticleCount()));
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Uniform over the cap of the cone around the up axis.
        const float cosTheta = 1.f - Draw01() * (1.f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        const float phi = Draw01() * 2.f * kPi;
        const Vec3 direction = rotation * Vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Vec3 start(0.f);
        if (shapeRadius > 0.f) {
            // Draws points in the cube from -1 to 1 until one falls inside the unit sphere, which
            // spreads starts evenly through the volume. About half the tries succeed, so the
            // number of draws per particle varies.
            do
                start = Vec3(Draw01(), Draw01(), Draw01()) * 2.f - Vec3(1.f);
            while (glm::dot(start, start) > 1.f);
            start *= shapeRadius;
        }
        p.position = origin + rotation * start;
        p.velocity = direction * startSpeed;
        p.lifetime = startLifetime;
        p.size = startSize;
        // With three colours a draw of 0.5 picks index 1. A draw of exactly 1 would give 3, so the
        // index is capped at 2.
        p.color = startColors.empty()
                      ? Color::White()
                      : startColors[std::min(startColors.size() - 1,
                                             static_cast<size_t>(Draw01() * startColors.size()))];
        _particles.push_back(p);
    }
}

void ParticleSystem::EmitInCycle(float from, float to) {
    int count = 0;
    // The interval includes its start but not its end, so a burst on the border of two steps fires
    // once. A burst timed at or after the duration doesn't fire.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) count += std::max(0, b.count);
    // Carries fractions of a particle between steps. At 10 per second and steps of 0.016 s the
    // debt grows by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
    _emitDebt += std::max(0.f, rateOverTime) * (to - from);
    const int fromRate = static_cast<int>(std::floor(_emitDebt + kTimeTolerance));
    _emitDebt = std::max(0.f, _emitDebt - static_cast<float>(fromRate));
    Emit(count + fromRate);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    const Vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    // Runs before emission, so new particles start at age 0 and first move in the next step.
    // Velocity is updated before position.
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime - kTimeTolerance; });

    if (_emitting) {
        // Without this check a looping effect of zero duration would never leave the loop below.
        if (duration <= 0.f) {
            _emitting = false;
        } else {
            float from = _time;
            _time += dt;
            // A long step can cover several cycles: with a duration of 1 and a step of 2.5 from
            // time 0, a looping effect emits for two full cycles and then for 0 to 0.5.
            while (_emitting && _time >= duration - kTimeTolerance) {
                EmitInCycle(from, duration);
                if (loop) {
                    _time = std::max(0.f, _time - duration);
                    from = 0.f;
                } else {
                    _time = duration;
                    _emitting = false;
                }
            }
            if (_emitting) EmitInCycle(from, _time);
        }
    }
    // A finished effect counts as playing until its last particle is gone.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, StopEmittingAndClear);
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

} // namespace Engine
