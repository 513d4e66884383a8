#include "engine/data/EngineTypes.h"

#include "engine/data/FieldRegistry.h"
#include "engine/physics/Collider.h"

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
}

} // namespace Engine
