#pragma once
// What the sun's shadow costs: one frame drawn alternately with and without it, so that changes in
// the machine's load fall on both alike. Needs the renderer's GL context current.
#include "app/render/RenderList.h"
#include "app/render/Renderer.h"

namespace App {

struct ShadowCost {
    double withMs = 0.0;    // per frame, with the list's shadow quality
    double withoutMs = 0.0; // per frame, shadows off
};

ShadowCost MeasureShadowCost(Renderer& renderer, const RenderList& list, int frames);

} // namespace App
