#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

// Whether a class implements H is asked once per class: most components on and above the element under
// the pointer (rects, images, canvases) implement no handler, and each cross-cast walks the class tree.
// The last handler found is remembered too, since a drag sends every move to the same one.
template <class H> H* AsHandler(Component& c) {
    static std::vector<int8_t> known; // by type id: 0 not asked yet, 1 implements H, -1 does not
    static Ref<Component> lastComponent;
    static H* lastHandler = nullptr;
    const uint32_t id = c.TypeId();
    if (id >= known.size()) known.resize(id + 1, 0);
    if (known[id] < 0) return nullptr;
    if (lastComponent.Get() == &c) return lastHandler;
    H* handler = dynamic_cast<H*>(&c);
    known[id] = handler ? 1 : -1;
    if (handler) {
        lastComponent = Ref<Component>(&c);
        lastHandler = handler;
    }
    return handler;
}

template <class H> bool HasHandler(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (c->IsActiveAndEnabled() && !c->DestroyRequested() && AsHandler<H>(*c)) return true;
    return false;
}

// The object itself or its nearest ancestor with an active handler of kind H.
template <class H> SceneObject* HandlerObject(SceneObject* o) {
    for (; o; o = o->Parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls every active handler of kind H on the object. Handlers may change the object (add components,
// hide it), so the targets are collected first and checked again before each call. They are collected
// on top of `targets`, which stays as it was, so a call made from inside a handler may share it; each
// keeps its handler pointer (an H*), valid while the component lives.
template <class H, class F>
void Execute(SceneObject* o, std::vector<std::pair<Ref<Component>, void*>>& targets, F call) {
    if (!o) return;
    const size_t first = targets.size();
    for (const auto& c : o->Components())
        if (H* handler = AsHandler<H>(*c)) targets.emplace_back(Ref<Component>(c.get()), handler);
    for (size_t i = first; i < targets.size(); ++i)
        if (const Component* c = targets[i].first.Get();
            c && c->IsActiveAndEnabled() && !c->DestroyRequested())
            call(*static_cast<H*>(targets[i].second));
    targets.resize(first);
}

std::vector<SceneObject*> Chain(SceneObject* o) {
    std::vector<SceneObject*> chain;
    for (; o; o = o->Parent())
        chain.push_back(o);
    return chain;
}

bool IsIn(const std::vector<SceneObject*>& list, SceneObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

} // namespace

EventSystem* EventSystem::Current() {
    Scene* scene = Scene::Active();
    return scene ? &scene->System<EventSystem>() : nullptr;
}

void EventSystem::RaycastAll(const Vec2& screenPosition, std::vector<RaycastResult>& results) {
    results.clear();
    CanvasLayout& layout = _scene.System<CanvasLayout>();
    layout.LayOutIfNeeded();
    const auto& items = layout.DrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The rectangle first: it is in the list, the graphic is a look-up away.
        if (!it->rect.Contains(screenPosition)) continue;
        Graphic* g = it->graphic.Get();
        if (!g || !g->raycastTarget || g->DestroyRequested()) continue;
        results.push_back({it->graphic, Ref<SceneObject>(g->GetSceneObject()), it->sortOrder});
    }
}

bool EventSystem::IsPointerOverUI() {
    return IsPointerOverUI(Input::PointerPosition());
}

bool EventSystem::IsPointerOverUI(const Vec2& screenPosition) {
    std::vector<RaycastResult> hits;
    RaycastAll(screenPosition, hits);
    return !hits.empty();
}

bool EventSystem::IsPointerPressingUI(int pointerId) const {
    for (const auto& s : _pointers)
        if (s.data.pointerId == pointerId) return s.pressed && s.pressedOnUI;
    return false;
}

EventSystem::PointerState& EventSystem::StateOf(int pointerId) {
    for (auto& s : _pointers)
        if (s.data.pointerId == pointerId) return s;
    PointerState& s = _pointers.emplace_back();
    s.data.pointerId = pointerId;
    return s;
}

void EventSystem::InputPhase() {
    const auto& events = Input::FrameEvents();
    if (std::none_of(events.begin(), events.end(),
                     [](const InputEvent& e) { return e.kind == InputEvent::Kind::Pointer; }))
        return;
    // Handlers may queue input for the next frame; this frame's list stays as it is.
    _frame.assign(events.begin(), events.end());
    for (const InputEvent& e : _frame)
        if (e.kind == InputEvent::Kind::Pointer) Process(e);
}

void EventSystem::Process(const InputEvent& e) {
    RaycastAll(e.position, _hits);
    // Destruction waits for the end of the frame, so the object stays valid while handlers run.
    SceneObject* over = _hits.empty() ? nullptr : _hits.front().object.Get();
    const int id = e.pointerId;
    // Handlers cannot add or remove pointer states, so this reference holds until the erase below.
    PointerState& s = StateOf(id);
    s.data.delta = e.phase == PointerPhase::Down ? Vec2(0.f) : e.position - s.data.position;
    s.data.position = e.position;

    switch (e.phase) {
    case PointerPhase::Down: {
        if (s.pressed) EndPress(s, nullptr, false); // a lost release: finish the old press without a click
        UpdateHover(s, over);
        s.data.pressPosition = e.position;
        s.pressed = true;
        s.pressedOnUI = over != nullptr;
        s.click = HandlerObject<IPointerClickHandler>(over);
        s.drag = HandlerObject<IDragHandler>(over);
        SceneObject* press = HandlerObject<IPointerDownHandler>(over);
        s.press = press ? press : s.click.Get();
        s.data.pointerPress = s.press;
        PointerEventData copy = s.data;
        Execute<IPointerDownHandler>(press, _targets,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(&copy); });
        break;
    }
    case PointerPhase::Move:
        UpdateHover(s, over);
        if (s.pressed && s.data.delta != Vec2(0.f)) {
            PointerEventData copy = s.data;
            Execute<IDragHandler>(s.drag.Get(), _targets, [&](IDragHandler& h) { h.OnDrag(&copy); });
        }
        break;
    case PointerPhase::Up:
        if (s.pressed) EndPress(s, over, true);
        if (id != 0) {
            // A finger that lifts is gone: it leaves whatever it was over.
            UpdateHover(s, nullptr);
            std::erase_if(_pointers, [&](const PointerState& p) { return p.data.pointerId == id; });
        } else {
            UpdateHover(s, over);
        }
        break;
    }
}

void EventSystem::EndPress(PointerState& s, SceneObject* over, bool allowClick) {
    s.pressed = false;
    const Ref<SceneObject> press = s.press, click = s.click;
    s.press = s.click = s.drag = nullptr;
    PointerEventData copy = s.data;
    s.data.pointerPress = nullptr;
    Execute<IPointerUpHandler>(press.Get(), _targets, [&](IPointerUpHandler& h) { h.OnPointerUp(&copy); });
    if (allowClick && click && HandlerObject<IPointerClickHandler>(over) == click.Get())
        Execute<IPointerClickHandler>(click.Get(), _targets,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(&copy); });
}

void EventSystem::UpdateHover(PointerState& s, SceneObject* over) {
    SceneObject* old = s.hover.Get();
    s.data.pointerEnter = over;
    if (old == over) return;
    s.hover = over;
    const std::vector<SceneObject*> oldChain = Chain(old), newChain = Chain(over);
    PointerEventData copy = s.data;
    for (SceneObject* o : oldChain)
        if (!IsIn(newChain, o))
            Execute<IPointerExitHandler>(o, _targets,
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(&copy); });
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!IsIn(oldChain, *it))
            Execute<IPointerEnterHandler>(*it, _targets,
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(&copy); });
}

} // namespace Engine
