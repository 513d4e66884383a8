/*
 * Plays a particle effect in place, or copies its scene object and plays the copy for a limited
 * time. The two copying overloads differ only in how the copy is placed; both hand it to Launch,
 * which starts the effect and a routine that destroys the copy later. Callers must not keep the
 * returned pointer beyond lifeTime.
 */
#include "toolkit/pooling/ParticleData.h"

#include "engine/core/Log.h"
#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"

namespace Toolkit {

namespace {
constexpr const char* NotAssigned = "Particle effect has not been assigned";

// Belongs to no component, so hiding the copy does not cancel its end; it stops if the copy goes first.
Engine::Routine DestroyAfter(Engine::SceneObject& object, float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    object.GetScene().Destroy(object);
}

Engine::ParticleSystem* Launch(Engine::SceneObject& copy, float lifeTime) {
    // The copy is made from the scene object that holds the effect, so it has a ParticleSystem too
    // and the pointer is not tested.
    auto* ps = copy.GetComponent<Engine::ParticleSystem>();
    ps->Play();
    copy.GetScene().Routines().Start(DestroyAfter(copy, lifeTime), nullptr);
    return ps;
}
} // namespace

void ParticleData::Play() const {
    if (!effect) {
        Engine::Log::Error(NotAssigned);
        return;
    }
    // No copy is made and no routine started, so lifeTime plays no part here.
    effect->Play();
}

Engine::ParticleSystem* ParticleData::CreateAndPlay(const Engine::Vec3& position,
                                                    const Engine::Quat& rotation,
                                                    Engine::Transform* parent) const {
    if (!effect) {
        Engine::Log::Error(NotAssigned);
        return nullptr;
    }
    Engine::SceneObject& copy = Engine::Instantiate(effect->GetSceneObject(), position, rotation,
                                                    parent ? &parent->Object() : nullptr);
    return Launch(copy, lifeTime);
}

Engine::ParticleSystem* ParticleData::CreateAndPlay(Engine::Transform* parent) const {
    if (!effect) {
        Engine::Log::Error(NotAssigned);
        return nullptr;
    }
    Engine::SceneObject& copy =
        Engine::Instantiate(effect->GetSceneObject(), parent ? &parent->Object() : nullptr);
    return Launch(copy, lifeTime);
}

} // namespace Toolkit
