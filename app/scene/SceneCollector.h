#pragma once
// Reads the engine's drawable components into the renderer's frame description. It only reads: nothing
// here changes the scene.
#include "app/render/RenderList.h"
#include "engine/scene/Scene.h"

namespace App {

void CollectScene(const Engine::Scene& scene, RenderList& list);

} // namespace App
