#pragma once
// The layout pass of a scene's canvases: it computes every RectTransform's screen rectangle, sets the
// object's world position to the pixel position of its pivot, and rebuilds the draw list that the renderer
// reads. It runs only when something it depends on changed since the last pass, after the frame or on
// demand (pointer hits, RectTransform read-backs):
//   seen by itself   the screen size, a root canvas's scale factor and sortOrder, a canvas, RectTransform
//                    or graphic being enabled, disabled or destroyed (which covers objects shown, hidden,
//                    made or removed), a RectTransform's placement values
//   not seen         a UI object's local scale or parent changed through its Transform: call MarkDirty()
// Texts and colours are read by the renderer from the graphics themselves and need no new pass.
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

    void AfterFrame() override { LayOutIfNeeded(); }
    // Lays out every active root canvas now.
    void Layout();
    // Lays out when something changed since the last pass.
    void LayOutIfNeeded();
    // Queues a pass for the next LayOutIfNeeded.
    void MarkDirty() { _dirty = true; }
    // Passes made so far, for tests and tools.
    int LayoutCount() const { return _layoutCount; }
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
    // Whether the screen or a root canvas's scale or order differs from the last pass.
    bool CanvasesChanged() const;

    // What the last pass was made for, per root canvas.
    struct RootState {
        Ref<Canvas> canvas;
        float scale;
        int sortOrder;
    };

    std::vector<Ref<Canvas>> _canvases;
    std::vector<UiDrawItem> _drawList;
    std::vector<RootState> _roots;
    Vec2 _screenSize{-1.f};
    bool _dirty = true;
    int _layoutCount = 0;
};

} // namespace Engine
