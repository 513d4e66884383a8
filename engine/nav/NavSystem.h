#pragma once
// The navigation of one scene: its mesh, its crowd and the NavAgent components walking on them.
// Created on first use through Scene::System<NavSystem>(). Each frame, after the Update hooks (where
// destinations are set) and before the routines (which read arrival), it takes over agents' changed
// settings and teleports, steps the crowd by the scaled frame time and moves the agents' objects.
#include <memory>
#include <vector>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Scene.h"

namespace Engine {

class NavAgent;

class NavSystem final : public SceneSystem {
public:
    explicit NavSystem(Scene& scene);
    ~NavSystem() override;

    // Rebuilds the mesh from `geometry`; agents re-plan on the next step. New settings start a new mesh
    // (every agent is put on it again where it stands).
    NavRescanResult Rescan(const NavGeometry& geometry, const NavMeshSettings& settings);

    // Steering settings of the crowd, kept across new meshes.
    void SetCrowdSettings(const NavCrowdSettings& settings);

    NavMesh& Mesh() { return *_mesh; }
    NavCrowd& Crowd() { return *_crowd; }
    int AgentCount() const { return static_cast<int>(_agents.size()); }

    void AnimationPhase() override;

    // Called by NavAgent when it is enabled and disabled.
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);

private:
    void Step(float dt);

    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd; // declared after the mesh it points into
    std::vector<NavAgent*> _agents;   // registered while enabled; each unregisters before it goes
    NavCrowdSettings _crowdSettings;
};

} // namespace Engine
