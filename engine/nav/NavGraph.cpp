/*
 * Gathers the scene's walkable input as boxes and passes it, with the mesh settings, to the
 * scene's NavSystem, which owns the mesh. Surfaces are sorted by kind first, then solid box
 * colliders join the obstacles. No gathered box is kept here, so each Rescan sees the scene as it
 * stands at the call.
 */
#include "engine/nav/NavGraph.h"

#include "engine/data/FieldRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

namespace Engine {

void NavGraph::Reflect(Fields<NavGraph>& f) {
    f.Field("cellSize", &NavGraph::cellSize).Min(0.01);
    f.Field("agentRadius", &NavGraph::agentRadius);
    f.Field("agentHeight", &NavGraph::agentHeight);
    f.Field("agentMaxClimb", &NavGraph::agentMaxClimb);
    f.Field("scanOnStart", &NavGraph::scanOnStart);
}

// Settings without a field here, such as cellHeight and tileSizeCells, keep their NavMeshSettings
// defaults.
NavMeshSettings NavGraph::Settings() const {
    NavMeshSettings s;
    s.cellSize = cellSize;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    return s;
}

NavGeometry NavGraph::CollectGeometry() const {
    NavGeometry g;
    for (const NavSurface* s : GetScene().FindObjectsOfType<NavSurface>()) {
        if (s->kind == NavSurfaceKind::Walkable)
            g.floors.push_back(s->WorldBox());
        else if (s->kind == NavSurfaceKind::Obstacle)
            g.obstacles.push_back(s->WorldBox());
    }
    for (const BoxCollider* c : GetScene().FindObjectsOfType<BoxCollider>()) {
        if (c->IsTrigger()) continue;
        const SceneObject& object = c->GetSceneObject();
        // Any NavSurface rules its object's collider out, so Ignore, which added no box above,
        // leaves the object out altogether. An agent's own body would otherwise cut a hole in the
        // floor under it.
        if (object.GetComponent<NavSurface>() || object.GetComponentInParent<NavAgent>()) continue;
        NavBox box;
        Vec3 half;
        Quat rotation;
        c->WorldBox(box.center, half, rotation);
        box.size = half * 2.f;
        box.yawDegrees = NavBox::YawOf(rotation);
        g.obstacles.push_back(box);
    }
    return g;
}

NavRescanResult NavGraph::Rescan() {
    return GetScene().System<NavSystem>().Rescan(CollectGeometry(), Settings());
}

NavMesh& NavGraph::Mesh() {
    return GetScene().System<NavSystem>().Mesh();
}

void NavGraph::Start() {
    if (scanOnStart) Rescan();
}

} // namespace Engine
