/*
 * Builds alpha fades as float tweens through To, which reads the current alpha once, at creation,
 * as the start value.
 */
#include "engine/tween/Fades.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace Engine::Tweens {

Tween Fade(Material material, SceneObject& owner, float alpha, float duration) {
    return To(
        owner, [material] { return material.Alpha(); }, [material](float a) mutable { material.SetAlpha(a); },
        alpha, duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    // Both lambdas test this reference at each call, so writes are skipped once the graphic is
    // gone.
    Ref<Graphic> target(graphic);
    return To(
        graphic.GetSceneObject(), [target] { return target ? target->Alpha() : 0.f; },
        [target](float a) {
            if (target) target->SetAlpha(a);
        },
        alpha, duration);
}

} // namespace Engine::Tweens
