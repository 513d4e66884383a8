#include "engine/ui/CanvasLayout.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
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

void CanvasLayout::MarkDirty(RectTransform& rect) {
    if (rect._queued) return;
    rect._queued = true;
    _queued.emplace_back(rect);
}

float CanvasLayout::ScaleOf(const RootState& root) {
    // The same as Canvas::ScaleFactor, without looking the scaler up every frame: adding, enabling or
    // disabling one queues a whole pass, which looks again.
    const CanvasScaler* scaler = root.scaler.Get();
    return scaler && scaler->Enabled() && !scaler->DestroyRequested() ? scaler->ComputeScaleFactor() : 1.f;
}

bool CanvasLayout::CanvasesChanged() const {
    // A destroyed scaler counts as gone at once, before it is disabled at the end of the frame.
    return _screenVersion != Screen::Version() || _scalerVersion != _scene.StructureVersion<CanvasScaler>();
}

void CanvasLayout::LayOutIfNeeded() {
    if (_dirty || CanvasesChanged() || (!_queued.empty() && !PlaceQueued())) Layout();
}

std::vector<Canvas*> CanvasLayout::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (const auto& ref : _canvases)
        if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && !c->IsNested()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return roots;
}

void CanvasLayout::Layout() {
    // Cleared first: a read-back from inside the pass must not start another one.
    _dirty = false;
    ++_layoutCount;
    ++_build;
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    _drawList.clear();
    _nodes.clear();
    _roots.clear();
    _screenSize = Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    _screenVersion = Screen::Version();
    _scalerVersion = _scene.StructureVersion<CanvasScaler>();
    for (Canvas* canvas : RootCanvases()) {
        RootState& root =
            _roots.emplace_back(RootState{Ref<CanvasScaler>(canvas->GetComponent<CanvasScaler>()), 1.f});
        root.scale = ScaleOf(root);
        const size_t index = _nodes.size();
        Build(canvas->GetSceneObject(), -1, canvas->SortOrder());
        _nodes[index].screenRect = Rect{Vec2(0.f), _screenSize};
        _nodes[index].unit = Vec2(root.scale);
    }
    Place(0, static_cast<int>(_nodes.size()));
    // Queued elements the pass did not reach are off every canvas until the next whole pass.
    for (const auto& ref : _queued)
        if (RectTransform* rt = ref.Get()) {
            rt->_queued = false;
            if (rt->_build != _build) {
                rt->_build = _build;
                rt->_node = -1;
            }
        }
    _queued.clear();
}

void CanvasLayout::Build(SceneObject& object, int parent, int sortOrder) {
    const int index = static_cast<int>(_nodes.size());
    Node& node = _nodes.emplace_back();
    node.object = Ref<SceneObject>(object);
    node.parent = parent;
    if (auto* rt = object.GetComponent<RectTransform>()) {
        node.rect = Ref<RectTransform>(rt);
        rt->_node = index;
        rt->_build = _build;
        if (!rt->_watched) {
            rt->_watched = &object.GetTransform();
            rt->_watched->SetWatcher(rt);
        }
    }
    node.firstItem = static_cast<int>(_drawList.size());
    // Hidden elements keep an up-to-date rectangle (a joystick places its hidden stick from it) but are
    // neither drawn nor hit.
    if (parent < 0 || object.ActiveInHierarchy())
        for (const auto& c : object.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get());
                g && g->IsActiveAndEnabled() && !g->DestroyRequested())
                _drawList.push_back({Ref<Graphic>(g), Rect{}, Vec2(1.f), sortOrder});
    _nodes[static_cast<size_t>(index)].itemCount = static_cast<int>(_drawList.size()) - node.firstItem;
    for (const auto& child : object.Children())
        Build(*child, index, sortOrder);
    _nodes[static_cast<size_t>(index)].end = static_cast<int>(_nodes.size());
}

void CanvasLayout::Place(int begin, int end) {
    for (int i = begin; i < end; ++i) {
        Node& node = _nodes[static_cast<size_t>(i)];
        SceneObject* object = node.object.Get();
        if (!object) continue; // gone: the whole pass its removal queued comes next
        RectTransform* rt = node.rect.Get();
        if (node.parent < 0) {
            // A root canvas covers the screen.
            Vec2 pivot(0.5f);
            if (rt) {
                rt->_parentRect = rt->_screenRect = node.screenRect;
                rt->_parentUnitScale = rt->_unitScale = node.unit;
                rt->_laidOut = true;
                pivot = rt->_pivot;
            }
            object->GetTransform().SetPosition(Vec3(node.screenRect.min + node.screenRect.size * pivot, 0.f));
        } else {
            const Node& parent = _nodes[static_cast<size_t>(node.parent)];
            node.screenRect = parent.screenRect;
            node.unit = parent.unit;
            if (rt) {
                const Rect& parentRect = parent.screenRect;
                const Vec2 parentUnit = parent.unit;
                const Vec2 low = parentRect.min + parentRect.size * rt->_anchorMin;
                const Vec2 high = parentRect.min + parentRect.size * rt->_anchorMax;
                const Vec2 pivotPosition =
                    low + (high - low) * rt->_pivot + rt->_anchoredPosition * parentUnit;
                const Vec3 localScale = object->GetTransform().LocalScale();
                const Vec2 scale(localScale.x, localScale.y);
                const Vec2 size = (high - low + rt->_sizeDelta * parentUnit) * scale;
                node.unit = parentUnit * scale;
                node.screenRect = Rect{pivotPosition - size * rt->_pivot, size};
                rt->_parentRect = parentRect;
                rt->_parentUnitScale = parentUnit;
                rt->_screenRect = node.screenRect;
                rt->_unitScale = node.unit;
                rt->_laidOut = true;
                object->GetTransform().SetPosition(Vec3(pivotPosition, 0.f));
            }
        }
        for (int k = node.firstItem; k < node.firstItem + node.itemCount; ++k) {
            _drawList[static_cast<size_t>(k)].rect = node.screenRect;
            _drawList[static_cast<size_t>(k)].unitScale = node.unit;
        }
        ++_placedCount;
    }
}

bool CanvasLayout::PlaceQueued() {
    _queuedNodes.clear();
    for (const auto& ref : _queued) {
        const RectTransform* rt = ref.Get();
        if (!rt || rt->_node < 0) {
            // Gone, or off every canvas as of this whole pass; one not seen by it may be new under one.
            if (rt && rt->_build != _build) return false;
            continue;
        }
        if (rt->_build != _build || _nodes[static_cast<size_t>(rt->_node)].rect.Get() != rt) return false;
        _queuedNodes.push_back(rt->_node);
    }
    for (const auto& ref : _queued)
        if (RectTransform* rt = ref.Get()) rt->_queued = false;
    _queued.clear();
    if (_queuedNodes.empty()) return true;
    ++_layoutCount;
    // Subtrees are ranges of the node list: a queued element inside one placed already is done with it.
    std::sort(_queuedNodes.begin(), _queuedNodes.end());
    int placedUpTo = 0;
    for (int index : _queuedNodes) {
        if (index < placedUpTo) continue;
        placedUpTo = _nodes[static_cast<size_t>(index)].end;
        Place(index, placedUpTo);
    }
    return true;
}

} // namespace Engine
