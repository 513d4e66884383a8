#pragma once
// A one-shot particle effect: a template that is copied, played, and destroyed `lifeTime` seconds of game
// time later. A plain record, edited as a field of the component that uses it.
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/FieldRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

namespace Toolkit {

struct ParticleData {
    Engine::Ref<Engine::ParticleSystem> effect;
    float lifeTime = 1.f; // seconds a created copy lives

    // Plays the template itself; logs an error when there is none.
    void Play() const;
    // A copy at the world position and rotation under `parent` (null: the scene root), played and destroyed
    // after lifeTime; null (with an error) when there is no template.
    Engine::ParticleSystem* CreateAndPlay(const Engine::Vec3& position, const Engine::Quat& rotation,
                                          Engine::Transform* parent) const;
    // The same, keeping the template's local placement under `parent`.
    Engine::ParticleSystem* CreateAndPlay(Engine::Transform* parent) const;

    static void Reflect(Engine::Fields<ParticleData>& f) {
        f.Field("effect", &ParticleData::effect);
        f.Field("lifeTime", &ParticleData::lifeTime).Range(0.f, std::numeric_limits<float>::max());
    }
};

} // namespace Toolkit
