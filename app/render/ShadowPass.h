#pragma once
// The sun's shadow: a depth map drawn from the light before the scene, fitted to the visible part of
// the level (ShadowMap.h), and sampled by the mesh program with filtering for soft edges.
//
//   if (shadows.Begin(list, aspect)) {
//       if (shadows.SplitCasters(casters, bake, others)) { shadows.BindKept(); /* draw bake */ }
//       shadows.BindFrame(); /* draw others */
//       shadows.End();
//   }
//   shadows.Apply(meshProgram, unit);  // before drawing the receivers
//
// Casters that stood still since the previous frame are baked into a kept map, which each frame starts
// from, so that only what moves is drawn again; the kept map is baked anew when the map's window moves
// (the camera pans) or a baked caster moves or goes.
//
// Frames take turns between two maps. While the map's window stays put, receivers look up the map the
// previous frame drew: under the software rasteriser a lookup in a map drawn in the same frame waits
// for all drawing before it, while the previous frame's map is finished. What moves then casts where it
// stood a frame before (a walking customer strays less than a texel); once the window moves, receivers
// take this frame's map again, so a pan or a cut never shows a shadow of another view.
//
// Low quality: a 512 map, 4 filtered taps; high: 1024, 9 taps. Needs a current GL context for its life.
#include "app/render/GlProgram.h"
#include "app/render/RenderList.h"
#include "app/render/ShadowMap.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace App {

class ShadowPass {
public:
    ShadowPass() = default;
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;
    ~ShadowPass();

    bool Init(std::string& error);
    // Fits the map to the frame and sets the depth state with the depth program in use; false when
    // shadows are off or the camera sees no floor.
    bool Begin(const RenderList& list, float aspect);
    // Sorts this frame's casters into those to bake into the kept map and the others; true when the
    // kept map is to be baked anew (bind it with BindKept and draw `bake`).
    bool SplitCasters(const std::vector<const MeshInstance*>& casters, std::vector<const MeshInstance*>& bake,
                      std::vector<const MeshInstance*>& others);
    // Binds the kept map, cleared.
    void BindKept();
    // Starts this frame's map from the kept one and binds it, for the other casters.
    void BindFrame();
    void End();
    // Whether receivers look up the previous frame's map this frame (then Apply binds that one).
    bool FromPreviousFrame() const { return _sampled != _drawn; }
    // The casters whose shadow the looked-up map holds but this frame's casters do not (those that moved
    // or went since the previous frame), valid until the next Begin; empty unless FromPreviousFrame().
    const std::vector<const MeshInstance*>& StaleCasters() const { return _stale; }
    // Sets the receiving program's shadow uniforms and binds the map to texture `unit`; with no map
    // this frame there is nothing to set (the program chosen by Taps() makes no lookup).
    void Apply(const GlProgram& program, int unit) const;
    // Filter taps of this frame's map (0: none, 1: low, 2: high), which pick the receiving program.
    int Taps() const { return _taps; }
    const ShadowFit& Fit() const { return _fit; }
    // How far receivers push their lookup point out along their normal, in world units.
    float NormalOffset() const { return _fit.texelSize * 1.5f; }
    // How far from a receiving point, in world units, its lookup can find a caster: the push along the
    // normal, the filter's radius and a texel to spare.
    float Reach() const { return NormalOffset() + (_taps == 2 ? 3.f : 2.5f) * _fit.texelSize; }
    const GlProgram& DepthProgram() const { return _depthProgram; }

private:
    // Makes the maps for `size`; true when they were made anew.
    bool EnsureMap(int size);
    static void MakeMap(int size, GLuint& fbo, GLuint& map);

    GlProgram _depthProgram;
    GLuint _fbos[2] = {0, 0}, _maps[2] = {0, 0}; // drawn by turns
    int _drawn = 0, _sampled = 0;                // this frame's map and the one receivers look up
    glm::mat4 _previousFit{0.f};                 // the window of the map the previous frame drew
    GLuint _keptFbo = 0, _keptMap = 0;           // the still casters'
    glm::mat4 _bakedFit{0.f};
    std::unordered_set<uint64_t> _baked, _previous, _current; // casters by KeyOf
    std::vector<uint64_t> _keys, _previousKeys;           // this frame's casters' keys in order, the last's
    std::vector<MeshInstance> _casters, _previousCasters; // copies of the casters, in the same order
    std::vector<const MeshInstance*> _stale;
    int _mapSize = 0;
    int _taps = 0; // of this frame's map; 0 when there is none
    ShadowFit _fit;
    float _strength = 1.f;
};

} // namespace App
