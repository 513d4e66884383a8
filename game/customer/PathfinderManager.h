#pragma once
// The one way game code asks for the walkable graph to be rebuilt. It sits on the object that carries the
// scene's NavGraph.
#include "engine/nav/NavGraph.h"
#include "game/core/ComponentSingleton.h"

namespace Project::Scripts::Customer {

class PathfinderManager : public Utils::ComponentSingleton<PathfinderManager> {
public:
    void Awake() override;
    // Rescans every walkable graph of the scene; returns when done. Several in one frame are harmless.
    void RescanArea();

private:
    Engine::Ref<Engine::NavGraph> _pathGraphs;
};

} // namespace Project::Scripts::Customer
