#pragma once
// Playing and stopping particle effects that may be missing or destroyed.
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace Toolkit {

class ParticleSystemExtensions {
public:
    static void SafePlay(const Engine::Ref<Engine::ParticleSystem>& ps, bool withChildren = true) {
        if (ps) ps->Play(withChildren);
    }
    // stopBehavior 0 stops emitting and clears the particles, 1 only stops emitting.
    static void SafeStop(const Engine::Ref<Engine::ParticleSystem>& ps, bool withChildren = true,
                         int stopBehavior = Engine::StopEmittingAndClear) {
        if (ps) ps->Stop(withChildren, stopBehavior);
    }
};

} // namespace Toolkit
