#pragma once
// An editor marker: an editor draws a red sphere of `radius` on the object while it is selected. In play
// it does nothing.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Utils {

class SelectGizmos : public Engine::Component {
public:
    float radius = 1.f;

    static void Reflect(Engine::Fields<SelectGizmos>& f) { f.Field("radius", &SelectGizmos::radius); }
};

} // namespace Project::Scripts::Utils
