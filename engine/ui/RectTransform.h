#pragma once
// Placement of a UI element inside its parent's rectangle, in reference units of its canvas:
//   AnchorMin / AnchorMax   fractions of the parent rectangle the element is anchored to (equal: a point)
//   Pivot                   the element's own reference point, as fractions of its rectangle
//   AnchoredPosition        offset of the pivot from the anchor point (the anchors blended by the pivot)
//   SizeDelta               size beyond the span of the anchors (the whole size when the anchors meet)
// The canvas layout turns this into a screen rectangle in pixels and sets the object's world position to
// the pixel position of the pivot (z = 0), so on an overlay canvas "the element's world position" is a
// screen point. The object's local scale (x, y) scales the element and its children about the pivot;
// rotation is not applied. An object without a RectTransform under a canvas takes its parent's rectangle.
//
// Setting a placement value, or the object's local scale, queues placing this element and its descendants
// again (see CanvasLayout.h); the read-backs below first bring a queued layout up to date, so they always
// describe the current placement.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;

class RectTransform : public Component, public TransformWatcher {
public:
    ~RectTransform() override;

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const Vec2& v) { Set(_anchorMin, v); }
    void SetAnchorMax(const Vec2& v) { Set(_anchorMax, v); }
    void SetPivot(const Vec2& v) { Set(_pivot, v); }
    void SetAnchoredPosition(const Vec2& v) { Set(_anchoredPosition, v); }
    void SetSizeDelta(const Vec2& v) { Set(_sizeDelta, v); }

    // The rectangle in pixels (empty off any canvas).
    Rect GetScreenRect() const;
    bool ContainsScreenPoint(const Vec2& screenPoint) const { return GetScreenRect().Contains(screenPoint); }
    // Pixel position of the pivot.
    Vec2 ScreenPivot() const;
    // Pixels per reference unit for this element (canvas scale times the local scales on the way).
    Vec2 UnitScale() const;
    // Moves the element so that its pivot lands on `screenPoint`, by changing AnchoredPosition against the
    // parent rectangle.
    void SetScreenPivot(const Vec2& screenPoint);
    // Whether the layout reached this element (it is under a canvas).
    bool IsLaidOut() const;
    // Brings a queued layout of the scene's canvases up to date (the element's object position with it).
    void UpdateLayout() const;

    void OnEnable() override { QueueWholeLayout(); }
    void OnDisable() override { QueueWholeLayout(); }
    void LocalScaleChanged() override { QueueLayout(); }
    void ParentChanged() override { QueueWholeLayout(); }

    static void Reflect(Fields<RectTransform>& f) {
        f.Field("anchorMin", &RectTransform::_anchorMin);
        f.Field("anchorMax", &RectTransform::_anchorMax);
        f.Field("pivot", &RectTransform::_pivot);
        f.Field("anchoredPosition", &RectTransform::_anchoredPosition);
        f.Field("sizeDelta", &RectTransform::_sizeDelta);
    }

private:
    friend class CanvasLayout;
    void Set(Vec2& field, const Vec2& value) {
        if (field == value) return;
        field = value;
        QueueLayout();
    }
    void QueueLayout();
    void QueueWholeLayout() const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0.f};
    Vec2 _sizeDelta{100.f, 100.f};

    Rect _screenRect;
    Vec2 _unitScale{1.f};
    Rect _parentRect;
    Vec2 _parentUnitScale{1.f};
    bool _laidOut = false;
    // Where the layout keeps this element: its node in the whole pass `_build` (-1: not under a canvas
    // then), whether it waits to be placed again, and the transform it watches.
    int _node = -1;
    uint32_t _build = 0;
    bool _queued = false;
    Transform* _watched = nullptr;
};

} // namespace Engine
