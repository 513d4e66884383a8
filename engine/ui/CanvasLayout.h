#pragma once
// The layout pass of a scene's canvases: it computes every RectTransform's screen rectangle, sets the
// object's world position to the pixel position of its pivot, and rebuilds the draw list that the renderer
// reads. It runs only when something it depends on changed since the last pass, after the frame or on
// demand (pointer hits, RectTransform read-backs), and only as far as the change reaches:
//   whole canvases   the screen size, a root canvas's scale factor and sortOrder, a canvas, canvas
//                    scaler, RectTransform or graphic being enabled, disabled or destroyed (which covers
//                    objects shown, hidden, made or removed), a UI element's parent changed
//   one subtree      a RectTransform's placement values or its object's local scale changed: that element
//                    and its descendants are placed again, the draw list keeps its order
//   not seen         the parent of an object without a RectTransform changed: call MarkDirty()
// Texts and colours are read by the renderer from the graphics themselves and need no new pass.
//
// A whole pass also flattens the canvases' trees into a list of nodes (which object has which
// RectTransform and which graphics), so placing a subtree again walks a range of that list and looks up no
// component.
//
// Draw order: root canvases by ascending sortOrder (equal orders in the order they were enabled); within
// a canvas depth-first in hierarchy order (a parent before its children, earlier siblings first). Later
// items are drawn over earlier ones; pointer hits look from the back of the list.
#include <cstdint>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class CanvasScaler;
class Graphic;
class RectTransform;

struct UiDrawItem {
    Ref<Graphic> graphic; // an Image or a Text; test with dynamic_cast
    Rect rect;            // pixels
    Vec2 unitScale{1.f};  // pixels per reference unit (font sizes, corner radii)
    int sortOrder = 0;    // of its root canvas
};

class CanvasLayout final : public SceneSystem {
public:
    explicit CanvasLayout(Scene& scene) : _scene(scene) {}

    void AfterFrame() override { LayOutIfNeeded(); }
    // Lays out every active root canvas now, whole.
    void Layout();
    // Lays out what changed since the last pass.
    void LayOutIfNeeded();
    // Queues a whole pass for the next LayOutIfNeeded.
    void MarkDirty() { _dirty = true; }
    // Queues placing `rect` and its descendants again.
    void MarkDirty(RectTransform& rect);
    // Passes made so far (whole or of subtrees), for tests and tools.
    int LayoutCount() const { return _layoutCount; }
    // Elements (objects under a canvas) placed so far, for tests and tools.
    int64_t PlacedCount() const { return _placedCount; }
    // Active graphics from the last layout, back to front.
    const std::vector<UiDrawItem>& DrawList() const { return _drawList; }

    // Called by Canvas when it is enabled / disabled.
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    // Active root canvases in draw order.
    std::vector<Canvas*> RootCanvases() const;

private:
    // One object under a root canvas, in depth-first order; its subtree is [its index, end).
    struct Node {
        Ref<SceneObject> object;
        Ref<RectTransform> rect; // null when the object has none
        int parent = -1;         // -1 for a root canvas's object
        int end = 0;
        int firstItem = 0, itemCount = 0; // its graphics in _drawList
        Rect screenRect;                  // what its children are placed in
        Vec2 unit{1.f};
    };
    // What the last whole pass was made for, per root canvas.
    struct RootState {
        Ref<CanvasScaler> scaler;
        float scale;
    };

    void Build(SceneObject& object, int parent, int sortOrder);
    // Places nodes [begin, end); the parent of `begin` is placed already.
    void Place(int begin, int end);
    // Places the subtrees queued by MarkDirty(rect); false when one of them is not in the node list.
    bool PlaceQueued();
    // Whether the screen size changed or a canvas scaler was destroyed since the last pass; the other
    // inputs of a root canvas (its scaler's values, its order) queue a pass when they change.
    bool CanvasesChanged() const;
    static float ScaleOf(const RootState& root);

    Scene& _scene;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<UiDrawItem> _drawList;
    std::vector<Node> _nodes;
    std::vector<RootState> _roots;
    std::vector<Ref<RectTransform>> _queued;
    std::vector<int> _queuedNodes; // scratch of PlaceQueued
    Vec2 _screenSize{-1.f};
    uint64_t _screenVersion = 0, _scalerVersion = 0; // as of the last whole pass
    bool _dirty = true;
    uint32_t _build = 0; // whole passes made; a RectTransform remembers the one that reached it
    int _layoutCount = 0;
    int64_t _placedCount = 0;
};

} // namespace Engine
