/*
 * Keeps one mesh, one crowd and the registered agents in step. Each frame agents pass their
 * changes to the crowd, the crowd advances, and the agents take over the result. Changed settings
 * replace both mesh and crowd, and the agents are attached again afterwards.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"

namespace Engine {

NavSystem::NavSystem(Scene&) : _mesh(std::make_unique<NavMesh>()), _crowd(std::make_unique<NavCrowd>(*_mesh)) {}

NavSystem::~NavSystem() {
    // Agents that outlive the scene's objects (not expected) must not reach back into a freed crowd.
    for (NavAgent* a : _agents) {
        a->_system = nullptr;
        a->_attached = false;
    }
}

NavRescanResult NavSystem::Rescan(const NavGeometry& geometry, const NavMeshSettings& settings) {
    if (!(settings == _mesh->Settings())) {
        // Their ids belong to the old crowd, so they are detached first. The crowd goes before the
        // mesh it refers to, and agents return only once the new mesh is built.
        for (NavAgent* a : _agents)
            a->_attached = false;
        _crowd.reset();
        _mesh = std::make_unique<NavMesh>(settings);
        _crowd = std::make_unique<NavCrowd>(*_mesh, 1.f, 64, _crowdSettings);
        NavRescanResult result = _mesh->Rescan(geometry);
        for (NavAgent* a : _agents)
            a->Attach(*_crowd);
        return result;
    }
    return _mesh->Rescan(geometry);
}

void NavSystem::SetCrowdSettings(const NavCrowdSettings& settings) {
    _crowdSettings = settings;
    _crowd->SetSettings(settings);
}

void NavSystem::Register(NavAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) != _agents.end()) return;
    _agents.push_back(&agent);
    agent.Attach(*_crowd);
}

void NavSystem::Unregister(NavAgent& agent) {
    auto it = std::find(_agents.begin(), _agents.end(), &agent);
    if (it == _agents.end()) return;
    if (agent._attached) _crowd->RemoveAgent(agent._id);
    agent._attached = false;
    _agents.erase(it);
}

void NavSystem::AnimationPhase() {
    Step(Time::DeltaTime());
}

void NavSystem::Step(float dt) {
    for (NavAgent* a : _agents)
        a->Sync(*_crowd);
    // A paused frame skips the crowd but still syncs and applies agents.
    if (dt > 0.f) _crowd->Update(dt);
    for (NavAgent* a : _agents)
        a->Apply(*_crowd, dt);
}

} // namespace Engine
