/*
 * Fills the registry with the engine's built-in components, from colliders, navigation and
 * animation to rendering and UI. Each call ties a C++ type to a string, and a flag local to the
 * function lets the whole list run once per process. The debug layer's registration calls this
 * before adding its own types, so other callers may already have run it.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/data/FieldRegistry.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/nav/DestinationFollower.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowdTuning.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIParticles.h"
#include "engine/video/VideoPlayer.h"

namespace Engine {

// Each type declares its fields in its own static Reflect.
void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    // Raised before the first registration, so a nested call finds it set and leaves the list
    // alone.
    done = true;
    // The string is written out separately from the type, so renaming a class in C++ leaves its
    // registered name as it was. Change a string only together with whatever refers to it.
    Registry::Register<BoxCollider>("BoxCollider");
    Registry::Register<SphereCollider>("SphereCollider");
    Registry::Register<Camera>("Camera");
    Registry::Register<NavSurface>("NavSurface");
    Registry::Register<NavGraph>("NavGraph");
    Registry::Register<NavAgent>("NavAgent");
    Registry::Register<DestinationFollower>("DestinationFollower");
    Registry::Register<NavCrowdTuning>("NavCrowdTuning");
    Registry::Register<CharacterMotor>("CharacterMotor");
    Registry::Register<Animator>("Animator");
    Registry::Register<VideoPlayer>("VideoPlayer");
    Registry::Register<MeshRenderer>("MeshRenderer");
    Registry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    Registry::Register<Light>("Light");
    Registry::Register<ParticleSystem>("ParticleSystem");
    Registry::Register<Canvas>("Canvas");
    Registry::Register<CanvasScaler>("CanvasScaler");
    Registry::Register<RectTransform>("RectTransform");
    Registry::Register<Image>("Image");
    Registry::Register<Text>("Text");
    Registry::Register<Button>("Button");
    Registry::Register<Slider>("Slider");
    Registry::Register<Toggle>("Toggle");
    Registry::Register<UIParticles>("UIParticles");
    Registry::Register<FloatingJoystick>("FloatingJoystick");
    Registry::Register<TextLabel>("TextLabel");
}

} // namespace Engine
