#pragma once
// The sun's shadow: a depth map drawn from the light before the scene, fitted to the visible part of
// the level (ShadowMap.h), and sampled by the mesh program with filtering for soft edges.
//
//   if (shadows.Begin(list, aspect)) { /* draw the casters */ shadows.End(); }
//   shadows.Apply(meshProgram, unit);  // before drawing the receivers
//
// Low quality: a 512 map, 4 filtered taps; high: 1024, 9 taps. Needs a current GL context for its life.
#include "app/render/GlProgram.h"
#include "app/render/RenderList.h"
#include "app/render/ShadowMap.h"

namespace App {

class ShadowPass {
public:
    ShadowPass() = default;
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;
    ~ShadowPass();

    bool Init(std::string& error);
    // Fits the map to the frame and binds it as the target with the depth program in use; false (and
    // nothing bound) when shadows are off or the camera sees no floor.
    bool Begin(const RenderList& list, float aspect);
    void End();
    // Sets the receiving program's shadow uniforms and binds the map to texture `unit`; with no map
    // this frame, the program is told to skip the lookup.
    void Apply(const GlProgram& program, int unit) const;
    // Filter taps of this frame's map (0: none, 1: low, 2: high), which pick the receiving program.
    int Taps() const { return _taps; }
    const ShadowFit& Fit() const { return _fit; }
    const GlProgram& DepthProgram() const { return _depthProgram; }

private:
    void EnsureMap(int size);

    GlProgram _depthProgram;
    GLuint _fbo = 0, _map = 0;
    int _mapSize = 0;
    int _taps = 0; // of this frame's map; 0 when there is none
    ShadowFit _fit;
    float _strength = 1.f;
};

} // namespace App
