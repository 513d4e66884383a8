#pragma once
// The layout pass of a scene's canvases. After each frame (and on demand, before pointer hits are tested)
// it computes every RectTransform's screen rectangle and sets the object's world position to the pixel
// position of its pivot, and rebuilds the draw list that the renderer reads.
//
// Draw order: root canvases by ascending sortOrder (equal orders in the order they were enabled); within
// a canvas depth-first in hierarchy order (a parent before its children, earlier siblings first). Later
// items are drawn over earlier ones; pointer hits look from the back of the list.
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class Graphic;

struct UiDrawItem {
    Ref<Graphic> graphic; // an Image or a Text; test with dynamic_cast
    Rect rect;            // pixels
    Vec2 unitScale{1.f};  // pixels per reference unit (font sizes, corner radii)
    int sortOrder = 0;    // of its root canvas
};

class CanvasLayout final : public SceneSystem {
public:
    explicit CanvasLayout(Scene&) {}

    void AfterFrame() override { Layout(); }
    // Lays out every active root canvas now.
    void Layout();
    // Active graphics from the last layout, back to front.
    const std::vector<UiDrawItem>& DrawList() const { return _drawList; }

    // Called by Canvas when it is enabled / disabled.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    // Active root canvases in draw order.
    std::vector<Canvas*> RootCanvases() const;

private:
    void LayoutObject(SceneObject& object, const Rect& parentRect, Vec2 parentUnit, int sortOrder);
    void Collect(SceneObject& object, const Rect& rect, Vec2 unit, int sortOrder);

    std::vector<Ref<Canvas>> _canvases;
    std::vector<UiDrawItem> _drawList;
};

} // namespace Engine
