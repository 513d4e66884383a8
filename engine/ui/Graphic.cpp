/*
 * Marks the scene's whole canvas layout dirty, or does nothing when the scene has no CanvasLayout.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"

namespace Engine {

void Graphic::QueueLayout() const {
    if (auto* layout = GetScene().FindSystem<CanvasLayout>()) layout->MarkDirty();
}

} // namespace Engine
