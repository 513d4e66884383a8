#pragma once
// Fades of a colour's alpha: a material's main colour (see Material.h) or a UI graphic's colour. The
// tween belongs to `owner` (a graphic's own object) and dies with it; the material is held by the tween,
// so a material dropped by its renderer meanwhile is still safe to write.
//
//   Tweens::Fade(renderer.GetMaterial(), renderer.GetSceneObject(), 0.3f, 1.f).SetEase(Ease::InOutSine);
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Graphic;
class SceneObject;

namespace Tweens {
Tween Fade(Material material, SceneObject& owner, float alpha, float duration);
// Images, texts and other UI graphics; stops when the graphic is destroyed.
Tween Fade(Graphic& graphic, float alpha, float duration);
} // namespace Tweens

} // namespace Engine
