#pragma once
// Marks a particle effect under a canvas as part of the UI: it is drawn over the screen in canvas space
// (its world offsets from the emitter times pixelsPerUnit canvas units) instead of in the 3D scene, where
// the canvas' pixel coordinates would put it far out of view.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Engine {

class UIParticles : public Component {
public:
    float pixelsPerUnit = 100.f; // canvas units per world unit of the simulation

    static void Reflect(Fields<UIParticles>& f) { f.Field("pixelsPerUnit", &UIParticles::pixelsPerUnit); }
};

} // namespace Engine
