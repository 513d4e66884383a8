#include "engine/ui/RectTransform.h"

namespace Engine {

void RectTransform::SetScreenPivot(const Vec2& screenPoint) {
    const Vec2 anchorLow = _parentRect.min + _parentRect.size * anchorMin;
    const Vec2 anchorHigh = _parentRect.min + _parentRect.size * anchorMax;
    const Vec2 anchorPoint = anchorLow + (anchorHigh - anchorLow) * pivot;
    const Vec2 unit(_parentUnitScale.x != 0.f ? _parentUnitScale.x : 1.f,
                    _parentUnitScale.y != 0.f ? _parentUnitScale.y : 1.f);
    anchoredPosition = (screenPoint - anchorPoint) / unit;
}

} // namespace Engine
