#include "engine/data/EngineTypes.h"

#include "engine/data/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace Engine {

namespace {
template <class C> void ColliderFields(Fields<C>& f) {
    f.Field("isTrigger", &Collider::isTrigger);
    f.Field("center", &Collider::center);
}
struct BoxFields {
    static void Reflect(Fields<BoxCollider>& f) {
        ColliderFields(f);
        f.Field("size", &BoxCollider::size);
    }
};
struct SphereFields {
    static void Reflect(Fields<SphereCollider>& f) {
        ColliderFields(f);
        f.Field("radius", &SphereCollider::radius);
    }
};
} // namespace

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry::Register<BoxCollider>("BoxCollider", &BoxFields::Reflect);
    Registry::Register<SphereCollider>("SphereCollider", &SphereFields::Reflect);
    Registry::Register<Camera>("Camera", [](Fields<Camera>& f) {
        f.Field("fieldOfView", &Camera::fieldOfView).Range(1, 179);
        f.Field("nearClipPlane", &Camera::nearClipPlane);
        f.Field("farClipPlane", &Camera::farClipPlane);
        f.Field("orthographic", &Camera::orthographic);
        f.Field("orthographicSize", &Camera::orthographicSize);
        f.Field("backgroundColor", &Camera::backgroundColor);
        f.Field("depth", &Camera::depth);
    });
}

} // namespace Engine
