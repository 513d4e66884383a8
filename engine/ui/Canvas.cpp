/*
 * Derives a canvas's scale and reference size on demand, and reports its arrival, removal and
 * order changes to the scene's CanvasLayout.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ComputeScaleFactor() : 1.f;
}

Vec2 Canvas::ReferenceSize() const {
    // A 2160x3840 screen with a factor of 2 gives 1080x1920 units.
    return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

bool Canvas::IsNested() const {
    // The walk starts at the parent, so a canvas never counts itself; whether the canvas above is
    // enabled is not checked.
    for (const SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

void Canvas::SetSortOrder(int order) {
    if (order == _sortOrder) return;
    _sortOrder = order;
    QueueLayout();
}

void Canvas::QueueLayout() {
    // Without a layout system there is nothing to queue, and Add in OnEnable marks it dirty
    // anyway.
    if (auto* layout = GetScene().FindSystem<CanvasLayout>()) layout->MarkDirty();
}

void Canvas::OnEnable() {
    GetScene().System<CanvasLayout>().Add(*this);
    // Pointer routing comes with the first canvas, as an event system object would in an authored scene.
    GetScene().System<EventSystem>();
}

void Canvas::OnDisable() {
    if (auto* layout = GetScene().FindSystem<CanvasLayout>()) layout->Remove(*this);
}

} // namespace Engine
