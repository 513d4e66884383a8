#include "app/replay/StateDigest.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/scene/Scene.h"

namespace App {
namespace {

ObjectState StateOf(const Engine::SceneObject& o) {
    ObjectState s;
    s.active = o.ActiveInHierarchy();
    const Engine::Vec3 p = o.GetTransform().Position();
    const float c[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) s.position[i] = static_cast<int64_t>(std::lround(c[i] * 1e4f));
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
            if (skipHidden && (child->Flags() & Engine::HideInHierarchy)) continue;
            const int k = seen[child->Name()]++;
            items.push_back({child.get(), prefix + child->Name() + (k ? "#" + std::to_string(k) : "")});
        }
        stack.insert(stack.end(), items.rbegin(), items.rend());
    };
    pushChildren(scene.Roots(), "", true);
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        visit(*item.object, item.path);
        pushChildren(item.object->Children(), item.path + "/", false);
    }
}

} // namespace

uint64_t StateDigest(const Engine::Scene& scene) {
    uint64_t digest = 1469598103934665603ull;
    auto fold = [&digest](uint64_t v) { digest = (digest ^ v) * 1099511628211ull; };
    Walk(scene, [&](const Engine::SceneObject& o, const std::string&) {
        const ObjectState s = StateOf(o);
        fold(std::hash<std::string>{}(o.Name()));
        fold(s.active);
        for (int64_t c : s.position) fold(static_cast<uint64_t>(c));
    });
    return digest;
}

SceneState CaptureState(const Engine::Scene& scene) {
    SceneState state;
    Walk(scene, [&](const Engine::SceneObject& o, const std::string& path) { state[path] = StateOf(o); });
    return state;
}

std::string Describe(const ObjectState* state) {
    if (!state) return "absent";
    char text[128];
    std::snprintf(text, sizeof text, "%s at (%.4g, %.4g, %.4g)", state->active ? "active" : "inactive",
                  state->position[0] * 1e-4, state->position[1] * 1e-4, state->position[2] * 1e-4);
    return text;
}

} // namespace App
