/*
 * Placement changes only mark the layout dirty, while the read-backs run any queued layout first
 * and then return the fields that CanvasLayout keeps in this element. In a scene without a
 * CanvasLayout both steps do nothing, and the read-backs return the values last stored.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"

namespace Engine {

RectTransform::~RectTransform() {
    // Another watcher may have taken over the transform by now, so it is cleared only while it is
    // still this element.
    if (_watched && _watched->Watcher() == this) _watched->SetWatcher(nullptr);
}

void RectTransform::QueueLayout() {
    if (auto* layout = GetScene().FindSystem<CanvasLayout>()) layout->MarkDirty(*this);
}

void RectTransform::QueueWholeLayout() const {
    if (auto* layout = GetScene().FindSystem<CanvasLayout>()) layout->MarkDirty();
}

void RectTransform::UpdateLayout() const {
    if (auto* layout = GetScene().FindSystem<CanvasLayout>()) layout->LayOutIfNeeded();
}

Rect RectTransform::GetScreenRect() const {
    UpdateLayout();
    return _screenRect;
}

Vec2 RectTransform::ScreenPivot() const {
    const Rect r = GetScreenRect();
    return r.min + r.size * _pivot;
}

Vec2 RectTransform::UnitScale() const {
    UpdateLayout();
    return _unitScale;
}

bool RectTransform::IsLaidOut() const {
    UpdateLayout();
    return _laidOut;
}

void RectTransform::SetScreenPivot(const Vec2& screenPoint) {
    UpdateLayout();
    const Vec2 anchorLow = _parentRect.min + _parentRect.size * _anchorMin;
    const Vec2 anchorHigh = _parentRect.min + _parentRect.size * _anchorMax;
    // With a parent from x = 100, 400 wide, anchors 0 and 1 and pivot 0.5, the anchors lie at 100
    // and 500 and this point at 300. A screenPoint of 340 at 2 pixels per unit then gives an
    // anchored x of 20.
    const Vec2 anchorPoint = anchorLow + (anchorHigh - anchorLow) * _pivot;
    // A parent scaled to zero on an axis counts as 1 there, which avoids dividing by zero.
    const Vec2 unit(_parentUnitScale.x != 0.f ? _parentUnitScale.x : 1.f,
                    _parentUnitScale.y != 0.f ? _parentUnitScale.y : 1.f);
    SetAnchoredPosition((screenPoint - anchorPoint) / unit);
}

} // namespace Engine
