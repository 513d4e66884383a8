/*
 * Times whole Render calls by wall clock, on the caller's list and on a copy differing only in
 * shadow quality.
 */
#include "app/render/ShadowCost.h"

#include <chrono>

namespace App {

ShadowCost MeasureShadowCost(Renderer& renderer, const RenderList& list, int frames) {
    using Clock = std::chrono::steady_clock;
    RenderList without = list;
    without.shadows = Engine::ShadowQuality::Off;
    auto timed = [&](const RenderList& frame) {
        const auto start = Clock::now();
        renderer.Render(frame);
        // Waits until the drawing is done; otherwise the clock might cover little more than
        // issuing commands.
        glFinish();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    ShadowCost cost;
    // Work queued earlier must not count towards the first timed frame.
    glFinish();
    for (int i = 0; i < frames; ++i) {
        cost.withMs += timed(list);
        cost.withoutMs += timed(without);
    }
    // With no frames both costs stay 0 rather than becoming 0/0.
    if (frames > 0) {
        cost.withMs /= frames;
        cost.withoutMs /= frames;
    }
    return cost;
}

} // namespace App
