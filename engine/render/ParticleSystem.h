#pragma once
// A simple particle effect the renderer draws as coloured points/quads. Particles are emitted at the
// object's position into a cone around its up axis and then move in world space under gravity.
//
// One cycle lasts `duration` seconds: `rateOverTime` particles per second plus the `bursts` at their
// times; a looping effect starts the next cycle, otherwise it stops emitting and is done once its last
// particle dies. The simulation runs once per frame in scaled time. Randomness comes from a generator of
// its own seeded from `randomSeed`, or from one draw of the engine's shared Random at Play() when
// `randomSeed` is 0, so a seeded run is reproducible and the effect costs the shared source one draw.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Engine {

struct ParticleBurst {
    float time = 0.f; // seconds into the cycle
    int count = 10;

    static void Reflect(Fields<ParticleBurst>& f) {
        f.Field("time", &ParticleBurst::time);
        f.Field("count", &ParticleBurst::count).Min(0);
    }
};

struct Particle {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float size = 0.1f;
    Color color;                       // the start colour
    Color Current(bool fadeOut) const; // colour at its age (alpha falls to 0 over the lifetime with fadeOut)
};

// How Stop() treats particles already emitted.
enum ParticleStopBehavior : int { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Component {
public:
    float duration = 1.f;
    bool loop = true;
    bool playOnAwake = true;
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
    float startLifetime = 1.f;
    float startSpeed = 3.f;
    float startSize = 0.1f;
    // Each particle takes one of these at random; white when empty.
    std::vector<Color> startColors;
    bool fadeOut = true;
    float gravityModifier = 0.f; // times 9.81 downwards
    float shapeAngle = 25.f;     // half-angle of the emission cone in degrees (180 = every direction)
    float shapeRadius = 0.f;     // particles start inside a sphere of this radius
    int maxParticles = 1000;
    uint32_t randomSeed = 0;

    // Starts emitting (a new cycle when it isn't playing), with the child effects when asked.
    void Play(bool withChildren = true);
    // Stops emitting; behaviour 0 (StopEmittingAndClear) also removes the particles, 1 lets them live out.
    void Stop(bool withChildren = true, int stopBehavior = StopEmittingAndClear);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once.
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    // Playing or still showing particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    float CycleTime() const { return _time; }
    const std::vector<Particle>& Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    // Advances by `dt` scaled seconds (called every frame by Update).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(Fields<ParticleSystem>& f);

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    float Draw01();
    void EmitInCycle(float from, float to);

    std::vector<Particle> _particles;
    std::mt19937 _random;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0.f;
    float _emitDebt = 0.f;
};

} // namespace Engine
