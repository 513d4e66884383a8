/*
 * Tells the field registry which components exist and which of their members data can reach. Some
 * types are described here by a lambda, while the others bring their own Reflect function. Either
 * way, a member that isn't listed stays unknown to the registry.
 */
#include "engine/render/RuntimeTypes.h"

#include "engine/anim/Animator.h"
#include "engine/data/FieldRegistry.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/video/VideoPlayer.h"

namespace Engine {

void RegisterRuntimeTypes() {
    // The text is the registered name and the member pointer is the storage behind it. Renaming
    // the C++ member leaves the registered name as it was, but changing the text changes the name
    // that data must use.
    Registry::Register<CharacterMotor>("CharacterMotor", [](Fields<CharacterMotor>& f) {
        f.Field("radius", &CharacterMotor::radius);
        f.Field("height", &CharacterMotor::height);
        f.Field("maxSpeed", &CharacterMotor::maxSpeed);
        f.Field("acceleration", &CharacterMotor::acceleration);
        f.Field("turnSpeed", &CharacterMotor::turnSpeed);
        f.Field("groundHeight", &CharacterMotor::groundHeight);
    });
    Registry::Register<Animator>("Animator", [](Fields<Animator>& f) {
        f.Field("states", &Animator::states);
        f.Field("entryState", &Animator::entryState);
        f.Field("parameters", &Animator::parameters);
        f.Field("speed", &Animator::speed);
        f.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    });
    Registry::Register<VideoPlayer>("VideoPlayer", [](Fields<VideoPlayer>& f) {
        f.Field("url", &VideoPlayer::url);
        f.Field("duration", &VideoPlayer::duration);
        f.Field("playOnAwake", &VideoPlayer::playOnAwake);
        f.Field("isLooping", &VideoPlayer::isLooping);
        f.Field("playbackSpeed", &VideoPlayer::playbackSpeed);
        // Operations register methods by name, next to the fields that hold values.
        f.Operation("Play", &VideoPlayer::Play);
        f.Operation("Pause", &VideoPlayer::Pause);
        f.Operation("Stop", &VideoPlayer::Stop);
    });
    // These types need no lambda because each declares a static Reflect. The two mesh renderers
    // share the base fields through RendererFields.
    Registry::Register<MeshRenderer>("MeshRenderer");
    Registry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    Registry::Register<Light>("Light");
    Registry::Register<ParticleSystem>("ParticleSystem");
}

} // namespace Engine
