#pragma once
// A hand-built frame that stands in for the game's scene: a small cinema hall with chairs, a screen,
// a character, machines, labels and a UI. The render benchmark uses a bigger variant.

#include "app/render/RenderList.h"

namespace App {

class DemoScene {
public:
    // `benchmark`: fill the hall with about 300 instances and more labels.
    explicit DemoScene(bool benchmark = false) : _benchmark(benchmark) {}

    static constexpr int FloorColour = 0xF4EBDD; // RGB of the ground around the hall

    void Step(float dt) { _time += dt; }
    void Collect(RenderList& list) const;
    float Time() const { return _time; }

private:
    bool _benchmark;
    float _time = 0.f;
};

} // namespace App
