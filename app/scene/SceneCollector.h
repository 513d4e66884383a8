#pragma once
// Reads the engine's drawable components into the renderer's frame description. It only reads: nothing
// here changes the scene, nor the screen size, which must already be list.viewport (SceneHost::Collect
// sets both).
#include "app/render/RenderList.h"
#include "engine/scene/Scene.h"

namespace App {

void CollectScene(const Engine::Scene& scene, RenderList& list);

} // namespace App
