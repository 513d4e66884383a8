#pragma once
// The ground boxes the autopilot plans round (solid) and keeps off (avoid), gathered from the scene's
// active box colliders. What each collider gave is kept with what it was made from (the collider, its
// object's transform version, its centre, size and trigger flag, its object's component count), so a
// look at a world that did not change costs a comparison per collider instead of its bounds and three
// component look-ups, and the lists themselves stay as they were.
#include <cstdint>
#include <vector>

#include "app/autopilot/GridPlanner.h"
#include "app/autopilot/TypeCache.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class BoxCollider;
class Scene;
class SceneObject;
} // namespace Engine

namespace App {

class ObstacleMap {
public:
    using Box = GridPlanner::Box;

    // Gathers the boxes in the colliders' order of creation, leaving out those of `skip` (the object
    // the autopilot is heading into).
    void Collect(Engine::Scene& scene, const Engine::SceneObject* skip);
    const std::vector<Box>& Solid() const { return _solid; }
    const std::vector<Box>& Avoid() const { return _avoid; }
    // Colliders looked at afresh so far, for tests and tools.
    int Refreshed() const { return _refreshed; }

private:
    enum class Kind : uint8_t { None, Solid, Avoid };
    struct Entry {
        Engine::Ref<Engine::BoxCollider> collider;
        uint32_t transformVersion = 0;
        Engine::Vec3 center{0.f}, size{0.f};
        bool trigger = false;
        size_t components = 0;
        Kind kind = Kind::None;
        Box box{};
    };
    static bool Matches(const Entry& entry, const Engine::BoxCollider& collider);
    static Entry Look(Engine::BoxCollider& collider);

    std::vector<Entry> _entries, _next; // by the colliders' order
    TypeCache<Engine::BoxCollider> _colliders;
    std::vector<Engine::BoxCollider*> _found; // the active ones
    std::vector<Box> _solid, _avoid;
    const Engine::SceneObject* _skip = nullptr;
    bool _listed = false; // _solid and _avoid were made from _entries and _skip
    int _refreshed = 0;
};

} // namespace App
