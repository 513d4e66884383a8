/*
 * Owns a scene's object tree, keeps its components in flat lists and drives the frame. Register
 * files a component by class and by the hooks it overrides, and the component remembers its
 * position in each list. Removal leaves a null hole there, closed later when no pass walks the
 * list, so indexes hold while hooks run. A bit per hook entry tells whether it is started and
 * active, and RunHook calls only those. Step fixes the order of the phases; Destroy and LoadScene
 * only record a request, which Step carries out after rendering.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {
// Live scenes in the order they were made; the last one is the active scene.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}
} // namespace

uint32_t SceneSystem::NextTypeId() {
    static uint32_t next = 0;
    return next++;
}

Scene* Scene::Active() { return LiveScenes().empty() ? nullptr : LiveScenes().back(); }

Scene::Scene() {
    // Each scene counts from its own range, so a value kept for one scene never matches another.
    static std::atomic<uint64_t> scenes{0};
    // The scene's number sits above bit 40: the first scene counts from 0, the second from 1 <<
    // 40, the third from 2 << 40, which leaves 2^40 values to each before ranges could meet.
    _versionBase = scenes.fetch_add(1, std::memory_order_relaxed) << 40;
    LiveScenes().push_back(this);
    Time::Reset();
    Input::Reset();
}

Scene::~Scene() {
    // Routines go first, while the components that own them still exist. DestroyNow takes the
    // object out of _roots, which is what ends the loop below.
    _routines.StopAll();
    while (!_roots.empty()) DestroyNow(*_roots.back());
    // A system that looks another up while they go finds none rather than a destroyed one.
    _systemSlots.clear();
    _systems.clear();
    // Removed last, so hooks called during the teardown can still find this scene in the list of
    // live ones.
    std::erase(LiveScenes(), this);
}

// The list that owns an object: its parent's children, or _roots when the parent is null.
std::vector<std::unique_ptr<SceneObject>>& Scene::SiblingsOf(SceneObject* parent) {
    return parent ? parent->_children : _roots;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    ref._parent = parent;
    ref._activeInHierarchy = parent ? parent->_activeInHierarchy : true;
    // The list takes over the pointer, not the object, so `ref` stays valid after the move and
    // when the list grows.
    SiblingsOf(parent).push_back(std::move(object));
    return ref;
}

// Moves ownership from one sibling list to the other; the child becomes the last of its new
// siblings. It must be in the list of its current parent, since the search result is used
// unchecked.
void Scene::SetParent(SceneObject& child, SceneObject* parent) {
    if (child._parent == parent) return;
    auto& from = SiblingsOf(child._parent);
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &child; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    child._parent = parent;
    SiblingsOf(parent).push_back(std::move(owned));
}

// ---- component lists ----

void Scene::Add(Hooked& hooked, Component& c) {
    const size_t i = hooked.list.size();
    c._slot[hooked.slot] = static_cast<uint32_t>(i);
    hooked.list.push_back(&c);
    // Flags are kept 64 to a word, so entries 0, 64, 128 and so on each open a new one. Without it
    // SetRuns would have no word to write to.
    if (i % 64 == 0) hooked.runs.push_back(0);
    hooked.SetRuns(i, c._started && c._activeAndEnabled);
}

// Leaves a hole instead of shifting the entries, so the positions stored in other components, and
// a RunHook walking this list, stay right. Clearing the flag keeps the hole from being called. A
// slot of UINT32_MAX means the component is not in this list.
void Scene::Remove(Hooked& hooked, Component& c) {
    uint32_t& slot = c._slot[hooked.slot];
    if (slot == UINT32_MAX) return;
    hooked.list[slot] = nullptr;
    hooked.SetRuns(slot, false);
    hooked.firstHole = std::min<size_t>(hooked.firstHole, slot);
    slot = UINT32_MAX;
}

// Closes the holes and keeps the order of the rest. With [a, -, b, -, c] the first hole is 1: b
// moves to 1, c to 2, and the list is cut to 3. `out` never passes `i`, so an entry's flag is read
// before anything overwrites it.
void Scene::Compact(Hooked& hooked) {
    if (hooked.firstHole == SIZE_MAX) return;
    size_t out = hooked.firstHole;
    for (size_t i = out; i < hooked.list.size(); ++i)
        if (Component* c = hooked.list[i]) {
            const bool runs = hooked.runs[i / 64] >> (i % 64) & 1;
            c->_slot[hooked.slot] = static_cast<uint32_t>(out);
            hooked.list[out] = c;
            hooked.SetRuns(out++, runs);
        }
    hooked.list.resize(out);
    hooked.runs.resize((out + 63) / 64);
    // Drops flags left behind by entries that moved down. With 70 entries left, two words remain
    // and the second keeps only its low 6 bits.
    if (out % 64) hooked.runs.back() &= (uint64_t{1} << (out % 64)) - 1;
    hooked.firstHole = SIZE_MAX;
}

// Has to follow each change of _started or _activeAndEnabled, as RunHook looks at the flags alone
// and not at the component.
void Scene::SyncRuns(const Component& c) {
    const bool runs = c._started && c._activeAndEnabled;
    for (Hooked* hooked : {&_update, &_lateUpdate, &_fixedUpdate})
        if (const uint32_t slot = c._slot[hooked->slot]; slot != UINT32_MAX) hooked->SetRuns(slot, runs);
}

// The type id and hooks must be set before this call, as they choose the lists. A type enters
// _typesPresent once and stays there after its last component is gone, which lets MatchingTypes
// read that list from where it left off.
void Scene::Register(Component& c) {
    c._sequence = _nextSequence++;
    if (c._typeId >= _byType.size()) _byType.resize(c._typeId + 1);
    TypeList& types = _byType[c._typeId];
    ++types.version;
    if (!types.present) {
        types.present = true;
        _typesPresent.push_back(c._typeId);
    }
    c._slot[0] = static_cast<uint32_t>(types.list.size());
    types.list.push_back(&c);
    if (c._hooks & Component::HookUpdate) Add(_update, c);
    if (c._hooks & Component::HookLateUpdate) Add(_lateUpdate, c);
    if (c._hooks & Component::HookFixedUpdate) Add(_fixedUpdate, c);
}

void Scene::Unregister(Component& c) {
    StructureChanged(c);
    if (c._slot[0] != UINT32_MAX) {
        TypeList& types = _byType[c._typeId];
        types.list[c._slot[0]] = nullptr;
        // A type without a hole yet is not in _dirtyTypes, so this test queues it once however
        // many of its components go.
        if (types.firstHole == SIZE_MAX) _dirtyTypes.push_back(c._typeId);
        types.firstHole = std::min<size_t>(types.firstHole, c._slot[0]);
        c._slot[0] = UINT32_MAX;
    }
    Remove(_update, c);
    Remove(_lateUpdate, c);
    Remove(_fixedUpdate, c);
}

void Scene::CompactTypeLists() {
    for (uint32_t type : _dirtyTypes) {
        TypeList& types = _byType[type];
        size_t out = types.firstHole;
        for (size_t i = out; i < types.list.size(); ++i)
            if (Component* c = types.list[i]) {
                c->_slot[0] = static_cast<uint32_t>(out);
                types.list[out++] = c;
            }
        types.list.resize(out);
        types.firstHole = SIZE_MAX;
    }
    _dirtyTypes.clear();
}

// Holes count too, so the result can exceed the number of registered components until
// CompactTypeLists has run.
size_t Scene::ComponentSlots() const {
    size_t slots = 0;
    for (const TypeList& types : _byType) slots += types.list.size();
    return slots;
}

// The answer is cached under the query id, so an id must always come with the same test. Types
// that appeared since the last call are queued in `pending`; one with no component to test stays
// there for a later call.
const std::vector<uint32_t>& Scene::MatchingTypes(uint32_t queryId, TypeTest isA) const {
    if (queryId >= _queries.size()) _queries.resize(queryId + 1);
    TypeQuery& q = _queries[queryId];
    for (; q.seen < _typesPresent.size(); ++q.seen) q.pending.push_back(_typesPresent[q.seen]);
    // A class is tested once, on any live component of it.
    for (size_t i = 0; i < q.pending.size();) {
        const auto& list = _byType[q.pending[i]].list;
        const auto sample = std::find_if(list.begin(), list.end(), [](const Component* c) { return c; });
        if (sample == list.end()) {
            ++i;
            continue;
        }
        if (isA(*sample)) q.matching.push_back(q.pending[i]);
        // The last pending type takes the place of the tested one, so `i` stays put: after testing
        // 4 in [4, 7, 9] the list is [9, 7] and 9 is next.
        q.pending[i] = q.pending.back();
        q.pending.pop_back();
    }
    return q.matching;
}

void Scene::Activate(Component& c) {
    if (c._activeAndEnabled) return;
    c._activeAndEnabled = true;
    SyncRuns(c);
    // Enabling, disabling and enabling again before Start queues the component twice; StartPass
    // skips the second entry because _started is set by then.
    if (!c._started) _pendingStart.emplace_back(&c);
    c.OnEnable();
}

void Scene::Deactivate(Component& c) {
    if (!c._activeAndEnabled) return;
    // Cleared before the hooks run, so OnDisable sees the component as inactive and cannot start a
    // new routine on it.
    c._activeAndEnabled = false;
    SyncRuns(c);
    c.StopAllRoutines();
    c.OnDisable();
}

// ---- frame ----

void Scene::StartPass() {
    // Start may create components; they join this pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].Get();
        // A component that is inactive now is dropped from the queue, not lost: Activate queues it
        // again as long as it has not started.
        if (!c || c->_started || !c->_activeAndEnabled) continue;
        c->_started = true;
        SyncRuns(*c);
        c->Start();
    }
    _pendingStart.clear();
}

template <void (Component::*Hook)()> void Scene::RunHook(Hooked& hooked) {
    Compact(hooked);
    // Components added meanwhile wait for the next frame. A call may stop later components of this word
    // (or grow the lists), so the word is read afresh after each call, keeping only the entries after it.
    const size_t n = hooked.list.size();
    for (size_t word = 0; word * 64 < n; ++word)
        for (uint64_t bits = hooked.runs[word]; bits;) {
            const size_t i = word * 64 + static_cast<unsigned>(std::countr_zero(bits));
            if (i >= n) return;
            // For bits 0b10110 the lowest set bit is 0b10; doubled less one it is 0b11, so the
            // mask keeps bit 2 and up. For entry 63 the doubling overflows to 0, the mask becomes
            // 0 and the word is finished.
            const uint64_t after = ~((bits & -bits) * 2 - 1); // the bits above entry i
            (hooked.list[i]->*Hook)();
            // Remove clears the flag along with the entry, so a later component removed by this
            // call is not reached as a null pointer.
            bits = hooked.runs[word] & after;
        }
}

void Scene::Step(float realDelta, const std::function<void()>& render) {
    Time::BeginFrame(realDelta);
    Input::BeginFrame();
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->InputPhase();

    _fixedAccumulator += static_cast<double>(Time::DeltaTime());
    constexpr double step = Time::FixedDeltaTime;
    // Runs as many fixed steps as the gathered time covers, possibly none, and carries the rest
    // over: with a step of 0.02, a frame of 0.05 runs two and leaves 0.01. The small margin keeps
    // rounding from delaying a step that is due.
    while (_fixedAccumulator + 1e-7 >= step) {
        _fixedAccumulator -= step;
        Time::SetInFixedStep(true);
        RunHook<&Component::FixedUpdate>(_fixedUpdate);
        for (size_t i = 0; i < _systems.size(); ++i)
            _systems[i]->PhysicsStep();
        Time::SetInFixedStep(false);
    }

    StartPass();
    RunHook<&Component::Update>(_update);
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->AnimationPhase();
    _routines.Update();
    // Components created or enabled by Update, animation or routines get their Start here, before
    // their first LateUpdate; their first Update comes in the next frame.
    StartPass();
    RunHook<&Component::LateUpdate>(_lateUpdate);
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i]->AfterFrame();
    if (render) render();
    FlushDestroyed();

    if (_pendingLoad >= 0) {
        // The request is cleared before the build runs, so a LoadScene call made by the builder is
        // kept for the end of the next frame.
        const int index = std::exchange(_pendingLoad, -1);
        // Goes backwards, since removing a root shifts only those after it. The flag is read on
        // roots alone; a child shares the fate of its root.
        for (size_t i = _roots.size(); i-- > 0;)
            if (!(_roots[i]->_flags & DontDestroyOnLoad)) DestroyNow(*_roots[i]);
        _loadedIndex = index;
        _builders[static_cast<size_t>(index)](*this);
        // FlushDestroyed compacted the lists before these roots were torn down, so they are
        // compacted once more.
        CompactTypeLists();
    }
}

void Scene::Run(float seconds, float delta) {
    // The margin avoids one extra step when the summed frame times land just short of the end.
    // `delta` has to move the clock forward, or the loop does not end.
    const double end = Time::TimeSinceStartPrecise() + seconds - 1e-6;
    while (Time::TimeSinceStartPrecise() < end) Step(delta);
}

// ---- destruction ----

void Scene::StructureChanged(const SceneObject& o) {
    for (const auto& c : o._components)
        StructureChanged(*c);
}

void Scene::Destroy(SceneObject& object) {
    if (object._destroyRequested) return;
    // The whole subtree is marked, so look-ups by type or tag pass over it for the rest of the frame (a
    // level being replaced must not answer for the new one); its components stay usable until the end.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->_destroyRequested = true;
        StructureChanged(*o);
        for (const auto& c : o->_children) stack.push_back(c.get());
    }
    // Only the top object is queued, as it owns its children. A child that was queued on its own
    // earlier is destroyed first.
    _destroyQueue.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component._destroyRequested) return;
    component._destroyRequested = true;
    StructureChanged(component);
    _destroyQueue.emplace_back(&component);
}

// Does not wait for the end of the frame: the reference is dead once this returns.
void Scene::DestroyImmediate(SceneObject& object) { DestroyNow(object); }

void Scene::FlushDestroyed() {
    // Destruction hooks may destroy more; keep going until the queue stays empty.
    while (!_destroyQueue.empty()) {
        // Hooks append to _destroyQueue while this batch is walked, so the batch is swapped out
        // and the loop picks up the new requests next.
        std::swap(_destroyQueue, _destroyScratch);
        for (auto& ref : _destroyScratch) {
            Object* o = ref.Get();
            // Already gone, for instance together with its parent earlier in the batch.
            if (!o) continue;
            if (auto* object = dynamic_cast<SceneObject*>(o)) DestroyNow(*object);
            else DestroyComponentNow(*static_cast<Component*>(o));
        }
        _destroyScratch.clear();
    }
    CompactTypeLists();
}

// Runs the hooks of a subtree before DestroyNow frees it, an object's own components before its
// children. A component that was never awake gets no OnDestroy.
void Scene::NotifyDestroy(SceneObject& object) {
    Ref<SceneObject> alive(&object);
    for (size_t i = 0; i < object._components.size() && alive; ++i) {
        Component& c = *object._components[i];
        Deactivate(c);
        if (c._awake) {
            c._awake = false; // OnDestroy runs once
            c.OnDestroy();
        }
    }
    for (size_t i = 0; i < object._children.size() && alive; ++i) NotifyDestroy(*object._children[i]);
}

void Scene::DestroyNow(SceneObject& object) {
    Ref<SceneObject> alive(&object);
    object._destroyRequested = true;
    StructureChanged(object);
    object._activeInHierarchy = false;
    NotifyDestroy(object);
    // A hook may have destroyed this very object through DestroyImmediate, and then nothing is
    // left to remove.
    if (!alive) return;
    auto& siblings = SiblingsOf(object._parent);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings.end()) return;
    // Taken out of the sibling list before it is destroyed, so destructors that run meanwhile find
    // the list in order and without this object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    owned.reset();
}

void Scene::DestroyComponentNow(Component& c) {
    SceneObject& object = *c._object;
    Ref<Component> alive(&c);
    Deactivate(c);
    if (alive && c._awake) {
        c._awake = false;
        c.OnDestroy();
    }
    if (!alive) return;
    auto& list = object._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    // The scene's lists hold plain pointers, so the component must leave them before it is freed
    // at the end of this scope.
    Unregister(c);
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
}

// ---- look-ups ----

template <class Visit> bool Scene::VisitActive(Visit&& visit) const {
    // Depth-first in hierarchy order; `visit` returns true to stop. The stack keeps its storage between
    // look-ups (visits do not look up again).
    std::vector<const SceneObject*>& stack = _visitStack;
    stack.clear();
    // Pushed in reverse so that the first one is popped first: roots A (children B, C) and D are
    // visited as A, B, C, D.
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        // The children are not pushed either, so an inactive or doomed object hides its whole
        // subtree.
        if (!o->_activeInHierarchy || o->_destroyRequested) continue;
        if (visit(const_cast<SceneObject&>(*o))) return true;
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) stack.push_back(it->get());
    }
    return false;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    // The assignment yields a non-null pointer, so the first match also ends the walk.
    VisitActive([&](SceneObject& o) { return o._tag == tag && (found = &o); });
    return found;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    VisitActive([&](SceneObject& o) {
        if (o._tag == tag) out.push_back(&o);
        return false;
    });
    return out;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
    // "Level/Door/Handle" looks for "Door/Handle" below an active root named "Level", trying
    // further roots of that name if one has no active match. A name without a slash is searched at
    // any depth.
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& r : _roots)
            if (r->_activeInHierarchy && r->Name() == rootName)
                if (Transform* t = r->GetTransform().Find(nameOrPath.substr(slash + 1)))
                    if (t->Object().ActiveInHierarchy()) return &t->Object();
        return nullptr;
    }
    SceneObject* found = nullptr;
    VisitActive([&](SceneObject& o) { return o.Name() == nameOrPath && (found = &o); });
    return found;
}

// ---- scene loading ----

void Scene::RegisterScene(int buildIndex, std::function<void(Scene&)> build) {
    if (buildIndex < 0) return;
    // Registering index 3 first leaves 0 to 2 as empty functions, which LoadScene refuses.
    // Registering an index again replaces its builder.
    if (_builders.size() <= static_cast<size_t>(buildIndex)) _builders.resize(static_cast<size_t>(buildIndex) + 1);
    _builders[static_cast<size_t>(buildIndex)] = std::move(build);
}

void Scene::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= _builders.size() || !_builders[buildIndex]) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not registered");
        return;
    }
    // Step does the switch at the end of the frame. The last valid request wins, and a refused one
    // leaves an earlier request standing.
    _pendingLoad = buildIndex;
}

} // namespace Engine
