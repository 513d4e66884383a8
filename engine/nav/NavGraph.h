#pragma once
// The scene's walkable graph. Rescan() gathers the boxes of every active NavSurface in the scene (floors and
// obstacles) and of every active solid BoxCollider (obstacles; not those on an object with a NavSurface or
// on or under a NavAgent, which walk) and rebuilds the navigation mesh from them; NavAgents re-plan their
// paths over the new mesh. Collider boxes are taken with their turn about y only.
// A rescan whose geometry has not changed since the last one costs only the gathering and a hash.
#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class C> class Fields;

class NavGraph : public Component {
public:
    static void Reflect(Fields<NavGraph>& f);
    float cellSize = 0.1f;
    float agentRadius = 0.2f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.3f;
    bool scanOnStart = true;

    NavRescanResult Rescan();
    // The geometry a rescan would build from now.
    NavGeometry CollectGeometry() const;
    NavMeshSettings Settings() const;
    NavMesh& Mesh();

    void Start() override;
};

} // namespace Engine
