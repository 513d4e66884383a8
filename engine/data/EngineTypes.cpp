/*
 * Fills the registry with the engine's collider, camera, navigation and UI components, so that
 * their fields can be reached by name. Both Registry::Find overloads call the one entry point, so
 * the first lookup triggers it if nothing else has. A type gets its fields from a lambda passed to
 * Register or, without one, from its own static Reflect if it declares one. The collider fields
 * also carry a change callback, while those listed in the lambdas are written with no such notice.
 */
#include "engine/data/EngineTypes.h"

#include "engine/data/FieldRegistry.h"
#include "engine/nav/DestinationFollower.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowdTuning.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RuntimeTypes.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIParticles.h"

namespace Engine {

// Must stand before the NavSurface registration below, which instantiates the reader of
// NavSurfaceKind and its static_assert on `defined`. Data may then give "Obstacle" or that
// enumerator's integer; a value that matches no entry fails with a message listing these names.
template <> struct EnumNames<NavSurfaceKind> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, NavSurfaceKind> names[] = {
        {"Walkable", NavSurfaceKind::Walkable}, {"Obstacle", NavSurfaceKind::Obstacle}, {"Ignore", NavSurfaceKind::Ignore}};
};

// C is the concrete collider, so the stored accessors cast the object pointer to the registered
// type although the members belong to Collider. Changed wraps the field's read and copy, so
// ShapeChanged runs once per field written: data that sets center and layer calls it twice.
template <class C> void Collider::ReflectCollider(Fields<C>& f) {
    f.Field("isTrigger", &Collider::isTrigger).Changed(&Collider::ShapeChanged);
    f.Field("center", &Collider::center).Changed(&Collider::ShapeChanged);
    f.Field("layer", &Collider::layer).Range(0, 31).Changed(&Collider::ShapeChanged);
    f.Field("contactLayers", &Collider::contactLayers).Changed(&Collider::ShapeChanged);
}
void BoxCollider::Reflect(Fields<BoxCollider>& f) {
    // Fields keep their order of registration, so the shared ones come before size.
    ReflectCollider(f);
    f.Field("size", &BoxCollider::size).Changed(&BoxCollider::ShapeChanged);
}
void SphereCollider::Reflect(Fields<SphereCollider>& f) {
    ReflectCollider(f);
    f.Field("radius", &SphereCollider::radius).Changed(&SphereCollider::ShapeChanged);
}

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    // Set before registering, so a lookup made meanwhile returns here at once instead of starting
    // over.
    done = true;
    Registry::Register<BoxCollider>("BoxCollider");
    Registry::Register<SphereCollider>("SphereCollider");
    Registry::Register<Camera>("Camera", [](Fields<Camera>& f) {
        // Range only stores 1 and 179 as attributes; ReadField compares data with Min alone.
        f.Field("fieldOfView", &Camera::fieldOfView).Range(1, 179);
        f.Field("nearClipPlane", &Camera::nearClipPlane);
        f.Field("farClipPlane", &Camera::farClipPlane);
        f.Field("orthographic", &Camera::orthographic);
        f.Field("orthographicSize", &Camera::orthographicSize);
        f.Field("backgroundColor", &Camera::backgroundColor);
        f.Field("depth", &Camera::depth);
    });
    Registry::Register<NavSurface>("NavSurface", [](Fields<NavSurface>& f) {
        f.Field("kind", &NavSurface::kind);
        f.Field("center", &NavSurface::center);
        f.Field("size", &NavSurface::size);
    });
    Registry::Register<NavGraph>("NavGraph", [](Fields<NavGraph>& f) {
        // Data giving 0 is refused before the member is written, while 0.01 itself passes.
        f.Field("cellSize", &NavGraph::cellSize).Min(0.01);
        f.Field("agentRadius", &NavGraph::agentRadius);
        f.Field("agentHeight", &NavGraph::agentHeight);
        f.Field("agentMaxClimb", &NavGraph::agentMaxClimb);
        f.Field("scanOnStart", &NavGraph::scanOnStart);
    });
    Registry::Register<NavAgent>("NavAgent", [](Fields<NavAgent>& f) {
        f.Field("speed", &NavAgent::speed);
        f.Field("acceleration", &NavAgent::acceleration);
        f.Field("radius", &NavAgent::radius);
        f.Field("height", &NavAgent::height);
        f.Field("endReachedDistance", &NavAgent::endReachedDistance);
        f.Field("rotationSpeed", &NavAgent::rotationSpeed);
        f.Field("avoidOthers", &NavAgent::avoidOthers);
        f.Field("separationWeight", &NavAgent::separationWeight);
        f.Field("canMove", &NavAgent::canMove);
    });
    Registry::Register<DestinationFollower>("DestinationFollower");
    Registry::Register<NavCrowdTuning>("NavCrowdTuning", [](Fields<NavCrowdTuning>& f) {
        f.Field("neighbourRange", &NavCrowdTuning::neighbourRange);
        f.Field("pathOptimizationRange", &NavCrowdTuning::pathOptimizationRange);
        f.Field("pathOptimizationInterval", &NavCrowdTuning::pathOptimizationInterval);
        f.Field("topologyOptimization", &NavCrowdTuning::topologyOptimization);
        f.Field("avoidanceDivs", &NavCrowdTuning::avoidanceDivs);
        f.Field("avoidanceRings", &NavCrowdTuning::avoidanceRings);
        f.Field("avoidanceDepth", &NavCrowdTuning::avoidanceDepth);
        f.Field("avoidanceVelocityBias", &NavCrowdTuning::avoidanceVelocityBias).Range(0, 1);
        // Zero is accepted, since only values below the minimum fail.
        f.Field("stepInterval", &NavCrowdTuning::stepInterval).Min(0);
    });
    RegisterRuntimeTypes();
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
