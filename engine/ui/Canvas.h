#pragma once
// A screen-space overlay canvas: the root of a tree of UI elements drawn over the 3D view. It covers
// the whole screen; its size in reference units is the screen size divided by the scale factor of a
// CanvasScaler on the same object (1 without one). Canvases draw in ascending sortOrder (equal orders in
// the order they were enabled); a canvas under another canvas is part of that canvas.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Engine {

class Canvas : public Component {
public:
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);

    // Pixels per reference unit at the current screen size.
    float ScaleFactor() const;
    // The screen size in reference units.
    Vec2 ReferenceSize() const;
    // Whether another canvas above this one in the hierarchy takes it in.
    bool IsNested() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Canvas>& f) {
        f.Field("sortOrder", &Canvas::_sortOrder).Changed(&Canvas::QueueLayout);
    }

private:
    void QueueLayout();

    int _sortOrder = 0;
};

} // namespace Engine
