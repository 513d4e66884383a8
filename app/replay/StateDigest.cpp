/*
 * Boils a scene down to values that can be compared. Walk sets which objects count, in what order
 * and under which path; CaptureState stores each one's StateOf by that path, and the scene's
 * StateDigest folds them as they come. The digest of a captured state also covers component fields
 * and goes in path order, so the two overloads give different numbers for the same scene and must
 * not be compared with each other.
 */
#include "app/replay/StateDigest.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace App {
namespace {

// Takes a whole 64-bit value per step, and the result depends on the order: the same values folded
// in another order give another digest.
uint64_t Fold(uint64_t digest, uint64_t v) {
    return (digest ^ v) * 1099511628211ull;
}
constexpr uint64_t DigestStart = 1469598103934665603ull;

// Each field is written as JSON and the hash of that text is folded, so component order and field
// order count. Components without type info add nothing.
uint64_t FieldsOf(const Engine::SceneObject& o) {
    uint64_t digest = DigestStart;
    for (const auto& c : o.Components()) {
        const Engine::TypeInfo* info = Engine::Registry::Of(*c);
        // A renderer makes its materials when it is first drawn: a window run and a headless one differ
        // there.
        if (!info || dynamic_cast<const Engine::Renderer*>(c.get())) continue;
        const void* fields = info->cast(*c);
        for (const Engine::FieldInfo& f : info->fields)
            digest = Fold(digest, std::hash<std::string>{}(f.write(fields).dump()));
    }
    return digest;
}

ObjectState StateOf(const Engine::SceneObject& o) {
    ObjectState s;
    s.fields = FieldsOf(o);
    s.active = o.ActiveInHierarchy();
    const Engine::Vec3 p = o.GetTransform().Position();
    const float c[3] = {p.x, p.y, p.z};
    // Rounded to steps of 0.0001, so 1.25 becomes 12500 and differences too small to change the
    // rounded step don't count as a change.
    for (int i = 0; i < 3; ++i)
        s.position[i] = static_cast<int64_t>(std::lround(c[i] * 1e4f));
    return s;
}

// Visits the objects of the hierarchy depth first, parents before children, each with its path.
template <class Visit> void Walk(const Engine::Scene& scene, Visit&& visit) {
    struct Item {
        const Engine::SceneObject* object;
        std::string path;
    };
    std::vector<Item> stack;
    auto pushChildren = [&stack](const std::vector<std::unique_ptr<Engine::SceneObject>>& list,
                                 const std::string& prefix, bool skipHidden) {
        std::unordered_map<std::string, int> seen;
        std::vector<Item> items;
        for (const auto& child : list) {
            // Applies to roots only: a hidden object below a visible root is still visited.
            if (skipHidden && (child->Flags() & Engine::HideInHierarchy)) continue;
            // Skipped before it is counted, so it doesn't shift the "#k" of its siblings; its
            // children are never pushed.
            if (child->Flags() & Engine::DrawOnly) continue;
            // The count before this one: three siblings called Chair become "Chair", "Chair#1" and
            // "Chair#2".
            const int k = seen[child->Name()]++;
            items.push_back({child.get(), prefix + child->Name() + (k ? "#" + std::to_string(k) : "")});
        }
        // Pushed in reverse, so that the first sibling lies on top and is visited first.
        stack.insert(stack.end(), items.rbegin(), items.rend());
    };
    pushChildren(scene.Roots(), "", true);
    while (!stack.empty()) {
        // Moved out before the pop, as pushing the children may reallocate the stack while the
        // item's path is still in use.
        Item item = std::move(stack.back());
        stack.pop_back();
        visit(*item.object, item.path);
        pushChildren(item.object->Children(), item.path + "/", false);
    }
}

} // namespace

uint64_t StateDigest(const Engine::Scene& scene) {
    uint64_t digest = DigestStart;
    Walk(scene, [&](const Engine::SceneObject& o, const std::string&) {
        digest = Fold(digest, std::hash<std::string>{}(o.Name()));
        digest = Fold(digest, o.ActiveInHierarchy());
        const Engine::Vec3 p = o.GetTransform().Position();
        for (float c : {p.x, p.y, p.z})
            digest = Fold(digest, static_cast<uint64_t>(static_cast<int64_t>(std::lround(c * 1e4f))));
    });
    return digest;
}

uint64_t StateDigest(const SceneState& state) {
    uint64_t digest = DigestStart;
    for (const auto& [path, s] : state) {
        digest = Fold(digest, std::hash<std::string>{}(path));
        digest = Fold(digest, s.active);
        for (int64_t c : s.position)
            digest = Fold(digest, static_cast<uint64_t>(c));
        digest = Fold(digest, s.fields);
    }
    return digest;
}

SceneState CaptureState(const Engine::Scene& scene) {
    SceneState state;
    Walk(scene, [&](const Engine::SceneObject& o, const std::string& path) { state[path] = StateOf(o); });
    return state;
}

std::string Describe(const ObjectState* state, const ObjectState* other) {
    if (!state) return "absent";
    char text[160];
    std::snprintf(text, sizeof text, "%s at (%.4g, %.4g, %.4g)", state->active ? "active" : "inactive",
                  state->position[0] * 1e-4, state->position[1] * 1e-4, state->position[2] * 1e-4);
    std::string out = text;
    // Without `other` there is nothing to compare, so the fields aren't mentioned.
    if (other && state->fields != other->fields) out += " with other field values";
    return out;
}

} // namespace App
