#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void CanvasLayout::Add(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), Ref<Canvas>(canvas)) == _canvases.end())
        _canvases.emplace_back(canvas);
    _dirty = true;
}

void CanvasLayout::Remove(Canvas& canvas) {
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
    _dirty = true;
}

bool CanvasLayout::CanvasesChanged() const {
    if (_screenSize != Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())))
        return true;
    for (const RootState& root : _roots) {
        const Canvas* c = root.canvas.Get();
        if (!c || c->ScaleFactor() != root.scale || c->sortOrder != root.sortOrder) return true;
    }
    return false;
}

void CanvasLayout::LayOutIfNeeded() {
    if (_dirty || CanvasesChanged()) Layout();
}

std::vector<Canvas*> CanvasLayout::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (const auto& ref : _canvases)
        if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && !c->IsNested()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

void CanvasLayout::Layout() {
    // Cleared first: a read-back from inside the pass must not start another one.
    _dirty = false;
    ++_layoutCount;
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    _drawList.clear();
    _roots.clear();
    _screenSize = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const Rect screen{Vec2(0.f), _screenSize};
    for (Canvas* canvas : RootCanvases()) {
        const float scale = canvas->ScaleFactor();
        _roots.push_back({Ref<Canvas>(canvas), scale, canvas->sortOrder});
        SceneObject& root = canvas->GetSceneObject();
        Vec2 pivot(0.5f);
        if (auto* rt = root.GetComponent<RectTransform>()) {
            rt->_parentRect = rt->_screenRect = screen;
            rt->_parentUnitScale = rt->_unitScale = Vec2(scale);
            rt->_laidOut = true;
            pivot = rt->_pivot;
        }
        root.GetTransform().SetPosition(Vec3(screen.min + screen.size * pivot, 0.f));
        Collect(root, screen, Vec2(scale), canvas->sortOrder);
        for (const auto& child : root.Children())
            LayoutObject(*child, screen, Vec2(scale), canvas->sortOrder);
    }
}

void CanvasLayout::LayoutObject(SceneObject& object, const Rect& parentRect, Vec2 parentUnit, int sortOrder) {
    Rect rect = parentRect;
    Vec2 unit = parentUnit;
    if (auto* rt = object.GetComponent<RectTransform>()) {
        const Vec2 low = parentRect.min + parentRect.size * rt->_anchorMin;
        const Vec2 high = parentRect.min + parentRect.size * rt->_anchorMax;
        const Vec2 pivotPosition = low + (high - low) * rt->_pivot + rt->_anchoredPosition * parentUnit;
        const Vec3 localScale = object.GetTransform().LocalScale();
        const Vec2 scale(localScale.x, localScale.y);
        const Vec2 size = (high - low + rt->_sizeDelta * parentUnit) * scale;
        unit = parentUnit * scale;
        rect = Rect{pivotPosition - size * rt->_pivot, size};
        rt->_parentRect = parentRect;
        rt->_parentUnitScale = parentUnit;
        rt->_screenRect = rect;
        rt->_unitScale = unit;
        rt->_laidOut = true;
        object.GetTransform().SetPosition(Vec3(pivotPosition, 0.f));
    }
    // Hidden elements keep an up-to-date rectangle (a joystick places its hidden stick from it) but are
    // neither drawn nor hit.
    if (object.ActiveInHierarchy()) Collect(object, rect, unit, sortOrder);
    for (const auto& child : object.Children())
        LayoutObject(*child, rect, unit, sortOrder);
}

void CanvasLayout::Collect(SceneObject& object, const Rect& rect, Vec2 unit, int sortOrder) {
    for (const auto& c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled() && !g->DestroyRequested())
            _drawList.push_back({Ref<Graphic>(g), rect, unit, sortOrder});
}

} // namespace Engine
