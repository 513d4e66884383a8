#pragma once
// The renderer's shadow work in one place: the sun's shadow map (ShadowPass), where its shadow can fall
// (ShadowReach), and the opaque receivers drawn by that, with the shadow map's lookups only where they
// can change a pixel.
//
//   stage.DrawMap(list, aspect, batcher);            // first in a frame
//   stage.Apply(shadedProgram, unit);                // the receiving program's uniforms
//   stage.DrawReceivers(items, eye, ..., batcher);   // the opaque pass
//
// Needs a current GL context for its whole life.
#include "app/render/MeshBatcher.h"
#include "app/render/ShadowPass.h"
#include "app/render/ShadowReach.h"

#include <string>
#include <vector>

namespace App {

class ShadowStage {
public:
    // With `useReach` off, every receiver takes the lookups.
    bool Init(bool useReach, std::string& error);
    // Draws this frame's shadow map: opaque meshes above the floor that the map's box holds cast. Nothing
    // when shadows are off or the camera sees no floor (Taps() is 0 then).
    void DrawMap(const RenderList& list, float aspect, MeshBatcher& batcher);
    // Filter taps of this frame's map (0: none), which pick the receiving program.
    int Taps() const { return _pass.Taps(); }
    void Apply(const GlProgram& program, int unit) const { _pass.Apply(program, unit); }
    // Draws the visible opaque meshes `items` (nearest first), with `shaded` (the program for Taps())
    // where a shadow may fall and with `plain` (no lookups) elsewhere, both set up for the view.
    // `depthStepScale` is the target's depth steps per step of a 24-bit buffer. Uses `items` as scratch.
    void DrawReceivers(std::vector<const MeshInstance*>& items, const glm::vec3& eye, const DetailScale& scale,
                       const GlProgram& plain, const GlProgram& shaded, float depthStepScale,
                       MeshBatcher& batcher);

private:
    ShadowPass _pass;
    bool _useReach = true;
    ShadowReach _reach;
    std::vector<const MeshInstance*> _casters, _bake, _others;
    std::vector<const MeshInstance*> _shaded, _lit, _patched; // this frame's receivers, split
    std::vector<MeshInstance> _patches;                       // shaded parts of the patched slabs
};

} // namespace App
