#include "app/render/ShadowStage.h"

#include "app/render/FrustumCull.h"

namespace App {

bool ShadowStage::Init(bool useReach, std::string& error) {
    _useReach = useReach;
    return _pass.Init(error);
}

void ShadowStage::DrawMap(const RenderList& list, float aspect, MeshBatcher& batcher) {
    if (!_pass.Begin(list, aspect)) return;
    const ShadowFit& fit = _pass.Fit();
    const Frustum lightBox(fit.viewProj);
    _casters.clear();
    for (const auto& m : list.opaque)
        if (CastsShadow(m, list.shadowFloorTop) && IsVisible(lightBox, m)) _casters.push_back(&m);
    // Orthographic: one map texel is one pixel, at any depth. The filtered lookups blur edges over
    // a couple of texels, so an outline may stray twice as far as on screen.
    const DetailScale texels{glm::vec4(0.f, 0.f, 0.f, 1.f), 0.5f / fit.texelSize};
    if (_pass.SplitCasters(_casters, _bake, _others)) {
        _pass.BindKept();
        batcher.Draw(_bake, false, texels, _pass.DepthProgram());
    }
    _pass.BindFrame();
    batcher.Draw(_others, false, texels, _pass.DepthProgram());
    _pass.End();
    if (_useReach) {
        // The map looked up may hold where moving casters stood a frame before.
        _casters.insert(_casters.end(), _pass.StaleCasters().begin(), _pass.StaleCasters().end());
        _reach.Build(list.light.direction, _pass.Reach(), _casters);
    }
}

void ShadowStage::DrawReceivers(std::vector<const MeshInstance*>& items, const glm::vec3& eye,
                                const DetailScale& scale, const GlProgram& plain, const GlProgram& shaded,
                                float depthStepScale, MeshBatcher& batcher) {
    if (Taps() == 0 || !_useReach) {
        shaded.Use();
        batcher.Draw(items, false, scale, shaded);
        return;
    }
    _shaded.clear();
    _lit.clear();
    _patched.clear();
    _patches.clear();
    _reach.Split(items, _shaded, _lit, _patched, _patches);
    _reach.PatchFaces(eye, _shaded, _lit, _patched, _patches);
    // The sunlit ones first, so that the lookups skip what they hide. Patched slabs sit a few depth
    // steps back, so that their patches win the tie with the face they lie in, while what lies on
    // that face meets the same depth as without patches.
    plain.Use();
    batcher.Draw(_lit, false, scale, plain);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.f, 4.f * depthStepScale);
    batcher.Draw(_patched, false, scale, plain);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Hand what is drawn so far to the rasteriser's threads now, so they fill it while the rest is
    // set up, instead of all of it once the frame ends.
    glFlush();
    shaded.Use();
    batcher.Draw(_shaded, false, scale, shaded);
    items.clear();
    for (const MeshInstance& p : _patches)
        items.push_back(&p);
    batcher.Draw(items, false, scale, shaded);
}

} // namespace App
