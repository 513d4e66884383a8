#include "app/render/ShadowCost.h"

#include <chrono>
#include <ctime>

namespace App {
namespace {

// Processor time of all the process's threads (llvmpipe rasterises on its own): unlike the wall
// clock, it hardly moves with the machine's load.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

} // namespace

ShadowCost MeasureShadowCost(Renderer& renderer, const RenderList& list, int frames) {
    using Clock = std::chrono::steady_clock;
    RenderList without = list;
    without.shadows = Engine::ShadowQuality::Off;
    auto timed = [&](const RenderList& frame, double& cpuMs) {
        const auto start = Clock::now();
        const double cpuStart = ProcessCpuMs();
        renderer.Render(frame);
        glFinish();
        cpuMs += ProcessCpuMs() - cpuStart;
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    ShadowCost cost;
    glFinish();
    for (int i = 0; i < frames; ++i) {
        cost.withMs += timed(list, cost.withCpuMs);
        cost.withoutMs += timed(without, cost.withoutCpuMs);
    }
    if (frames > 0) {
        cost.withMs /= frames;
        cost.withoutMs /= frames;
        cost.withCpuMs /= frames;
        cost.withoutCpuMs /= frames;
    }
    return cost;
}

} // namespace App
