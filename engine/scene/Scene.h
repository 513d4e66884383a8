#pragma once
// The scene: owns the root objects, calls the components' hooks in the frame order below, runs the routines
// and the scene systems (tweens, physics, navigation ...), and destroys objects at the end of the frame.
//
// Frame order of Step():
//   input -> fixed physics steps (FixedUpdate hooks, then trigger contacts) -> start pass -> Update hooks
//   -> animation systems (tweens, animators ...) -> routines -> start pass for objects made meanwhile
//   -> LateUpdate hooks -> render callback -> end-of-frame destruction -> pending scene load.
// Per-frame loops run over the components present when the loop began; components added meanwhile
// wait for the next frame.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

// A per-scene service with its own places in the frame.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // A small number per system class, the slot Scene::FindSystem looks in.
    template <class S> static uint32_t TypeIdOf() {
        static const uint32_t id = NextTypeId();
        return id;
    }
    virtual void InputPhase() {}
    virtual void PhysicsStep() {}
    virtual void AnimationPhase() {}
    virtual void AfterFrame() {}

private:
    static uint32_t NextTypeId();
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that class-level look-ups (singletons, Find...) search: the most recently made live one.
    static Scene* Active();

    SceneObject& CreateObject(std::string name = "GameObject", SceneObject* parent = nullptr);
    // Destruction happens at the end of the frame; until then the object stays usable.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);

    // Runs one frame of `realDelta` seconds (scaled by the time scale).
    void Step(float realDelta, const std::function<void()>& render = {});
    // Runs frames of `delta` until `seconds` of scaled time have passed.
    void Run(float seconds, float delta = 1.f / 60.f);

    // Served from per-class lists: the cost grows with the components of T, not with the scene. Results
    // are in order of creation.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // The same into `out` (cleared first), so a caller that looks every few frames reuses its storage.
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    // Changes whenever FindObjectsOfType<T>(true) could answer otherwise (a component of T added or
    // removed, marked for destruction or its object, made or unmade a prototype), so a caller may keep
    // that answer while this stays. No two scenes share a value.
    template <class T> uint64_t StructureVersion() const;
    // Finds an active object by name, or by a path from a root ("Level/Hall/Projector").
    SceneObject* Find(std::string_view nameOrPath) const;
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }

    RoutineScheduler& Routines() { return _routines; }
    // Places held in the per-class lists (live components plus places freed this frame).
    size_t ComponentSlots() const;

    template <class S> S& System();
    template <class S> S* FindSystem() const;

    // Scenes by build index, built by a registered function; LoadScene destroys every object that is not
    // marked DontDestroyOnLoad at the end of the frame and builds the scene anew.
    void RegisterScene(int buildIndex, std::function<void(Scene&)> build);
    void LoadScene(int buildIndex);
    int LoadedSceneIndex() const { return _loadedIndex; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    // A per-frame hook's components in order of registration. Most of them are idle (pooled, hidden), so
    // a bit per entry says whether it runs (started, active and enabled; kept by SyncRuns): a frame scans
    // the bits and touches only the components that run.
    struct Hooked {
        std::vector<Component*> list;
        std::vector<uint64_t> runs;
        int slot; // which of Component::_slot indexes this list
        size_t firstHole = SIZE_MAX; // entries before it keep their place when the list is compacted

        void SetRuns(size_t i, bool on) {
            const uint64_t bit = uint64_t{1} << (i % 64);
            runs[i / 64] = on ? runs[i / 64] | bit : runs[i / 64] & ~bit;
        }
    };
    // Look-ups pass over prototypes and anything marked for destruction.
    static bool Findable(const Component* c, bool includeInactive) {
        // The component's own flags first: most that fail (pooled, hidden) fail without a look at the object.
        if (!c || c->_destroyRequested || (!includeInactive && !c->_activeAndEnabled)) return false;
        if (c->_object->DestroyRequested()) return false;
        return includeInactive ? !(c->_object->Flags() & Prototype) : true;
    }
    // Components of one exact class, in order of creation; destroyed ones leave a null until the end of
    // the frame.
    struct TypeList {
        std::vector<Component*> list;
        bool present = false;
        size_t firstHole = SIZE_MAX; // the lowest null, SIZE_MAX when there is none
        uint64_t version = 0;        // see StructureVersion
    };
    // Which exact classes answer a look-up of one class; classes seen with no live component to test wait.
    struct TypeQuery {
        size_t seen = 0;
        std::vector<uint32_t> matching, pending;
    };
    using TypeTest = bool (*)(const Component*);
    template <class T> static bool IsA(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
    // Creation order of a found component; T may also be an interface a component implements.
    template <class T> static uint64_t Sequence(const T* found) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<const Component*>(found)->_sequence;
        else
            return dynamic_cast<const Component*>(found)->_sequence;
    }
    const std::vector<uint32_t>& MatchingTypes(uint32_t queryId, TypeTest isA) const;
    void CompactTypeLists();
    void StructureChanged(const Component& c) { ++_byType[c._typeId].version; }
    void StructureChanged(const SceneObject& o);
    void Register(Component& c);
    void Unregister(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void StartPass();
    template <void (Component::*Hook)()> void RunHook(Hooked& hooked);
    static void Compact(Hooked& hooked);
    static void Add(Hooked& hooked, Component& c);
    static void Remove(Hooked& hooked, Component& c);
    void SyncRuns(const Component& c);
    void FlushDestroyed();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void NotifyDestroy(SceneObject& object);
    void SetParent(SceneObject& child, SceneObject* parent);
    template <class Visit> bool VisitActive(Visit&& visit) const;
    std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject* parent);

    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<TypeList> _byType; // by Component::TypeIdOf
    std::vector<uint32_t> _typesPresent; // classes with a list, in order of first appearance
    std::vector<uint32_t> _dirtyTypes;
    mutable std::vector<TypeQuery> _queries; // by the class id of the query
    mutable std::vector<const SceneObject*> _visitStack; // scratch of VisitActive
    uint64_t _nextSequence = 0;
    uint64_t _versionBase; // this scene's own range of StructureVersion
    Hooked _update{{}, {}, 1}, _lateUpdate{{}, {}, 2}, _fixedUpdate{{}, {}, 3};
    std::vector<Ref<Component>> _pendingStart, _startScratch;
    std::vector<Ref<Object>> _destroyQueue, _destroyScratch;
    RoutineScheduler _routines;
    std::vector<std::unique_ptr<SceneSystem>> _systems; // in the order made: the phase order
    std::vector<SceneSystem*> _systemSlots;             // by SceneSystem::TypeIdOf
    std::vector<std::function<void(Scene&)>> _builders;
    int _loadedIndex = -1;
    int _pendingLoad = -1;
    double _fixedAccumulator = 0.0;
};

template <class T> T* Scene::FindObjectOfType(bool includeInactive) const {
    const Component* first = nullptr;
    for (uint32_t type : MatchingTypes(Component::TypeIdOf<T>(), &IsA<T>))
        for (const Component* c : _byType[type].list)
            if (Findable(c, includeInactive)) {
                if (!first || c->_sequence < first->_sequence) first = c;
                break;
            }
    return first ? dynamic_cast<T*>(const_cast<Component*>(first)) : nullptr;
}

template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}

template <class T> void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    const auto& types = MatchingTypes(Component::TypeIdOf<T>(), &IsA<T>);
    for (uint32_t type : types)
        for (Component* c : _byType[type].list)
            if (Findable(c, includeInactive)) out.push_back(dynamic_cast<T*>(c));
    if (types.size() > 1)
        std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return Sequence(a) < Sequence(b); });
}

template <class T> uint64_t Scene::StructureVersion() const {
    // Each class's count only grows, so their sum changes whenever one of them does.
    uint64_t version = _versionBase;
    for (uint32_t type : MatchingTypes(Component::TypeIdOf<T>(), &IsA<T>))
        version += _byType[type].version;
    return version;
}

template <class S> S& Scene::System() {
    if (S* s = FindSystem<S>()) return *s;
    const uint32_t id = SceneSystem::TypeIdOf<S>();
    _systems.push_back(std::make_unique<S>(*this));
    if (_systemSlots.size() <= id) _systemSlots.resize(id + 1, nullptr);
    _systemSlots[id] = _systems.back().get();
    return static_cast<S&>(*_systems.back());
}

template <class S> S* Scene::FindSystem() const {
    const uint32_t id = SceneSystem::TypeIdOf<S>();
    return id < _systemSlots.size() ? static_cast<S*>(_systemSlots[id]) : nullptr;
}

} // namespace Engine
