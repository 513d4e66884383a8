#pragma once
// Placement of a UI element inside its parent's rectangle, in reference units of its canvas:
//   anchorMin / anchorMax   fractions of the parent rectangle the element is anchored to (equal: a point)
//   pivot                   the element's own reference point, as fractions of its rectangle
//   anchoredPosition        offset of the pivot from the anchor point (the anchors blended by the pivot)
//   sizeDelta               size beyond the span of the anchors (the whole size when the anchors meet)
// The canvas layout turns this into a screen rectangle in pixels and sets the object's world position to
// the pixel position of the pivot (z = 0), so on an overlay canvas "the element's world position" is a
// screen point. The object's local scale (x, y) scales the element and its children about the pivot;
// rotation is not applied. An object without a RectTransform under a canvas takes its parent's rectangle.
#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f};
    Vec2 sizeDelta{100.f, 100.f};

    // The rectangle in pixels from the last layout pass (empty before the first one or off any canvas).
    Rect GetScreenRect() const { return _screenRect; }
    bool ContainsScreenPoint(const Vec2& screenPoint) const { return _screenRect.Contains(screenPoint); }
    // Pixel position of the pivot from the last layout.
    Vec2 ScreenPivot() const { return _screenRect.min + _screenRect.size * pivot; }
    // Pixels per reference unit for this element (canvas scale times the local scales on the way).
    Vec2 UnitScale() const { return _unitScale; }
    // Moves the element so that its pivot lands on `screenPoint`, by changing anchoredPosition against the
    // parent rectangle of the last layout. The new rectangle shows after the next layout.
    void SetScreenPivot(const Vec2& screenPoint);
    // Whether the last layout reached this element (it is under a canvas).
    bool IsLaidOut() const { return _laidOut; }

    static void Reflect(Fields<RectTransform>& f) {
        f.Field("anchorMin", &RectTransform::anchorMin);
        f.Field("anchorMax", &RectTransform::anchorMax);
        f.Field("pivot", &RectTransform::pivot);
        f.Field("anchoredPosition", &RectTransform::anchoredPosition);
        f.Field("sizeDelta", &RectTransform::sizeDelta);
    }

private:
    friend class CanvasLayout;
    Rect _screenRect;
    Vec2 _unitScale{1.f};
    Rect _parentRect;
    Vec2 _parentUnitScale{1.f};
    bool _laidOut = false;
};

} // namespace Engine
