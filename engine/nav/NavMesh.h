#pragma once
// The walkable navigation mesh, built with Recast into a tiled Detour mesh.
//
// Contents
//   NavMeshSettings   voxel size, tile size and the agent shape the mesh is eroded for
//   NavRescanResult   what a rescan did
//   NavMesh           Rescan (build), NearestPoint, IsReachable, Fingerprint
//
// Building is synchronous. The xz plane is cut into square tiles anchored at the world origin; a rescan
// hashes its input first (an unchanged input returns at once, so several rescans in one frame cost one),
// then rebuilds only the tiles whose overlapping floors or obstacles changed. A tile's content depends only
// on the geometry overlapping it, so an incremental rescan gives the same mesh as a fresh build.
// Moving one obstacle rebuilds the 1-4 tiles under its old and new place; an unchanged rescan costs one
// hash of the input. bench/nav measures both and a fresh build (docs/performance.md).
//
// Limits: at most MaxTiles tiles (a 409 m square at the default settings) and MaxPolysPerTile polygons per
// tile; path queries search at most MaxSearchNodes nodes and paths of at most MaxPathPolys polygons; longer
// paths count as unreachable.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <DetourNavMesh.h>

#include "engine/core/Math.h"
#include "engine/nav/NavGeometry.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

struct NavMeshSettings {
    float cellSize = 0.1f; // xz voxel size in metres; passages narrower than 2 * agentRadius + cellSize close
    float cellHeight = 0.1f;  // y voxel size in metres
    float agentRadius = 0.2f; // the floor is eroded by this much around obstacles and edges
    float agentHeight = 1.8f; // obstacles lower than this above a floor block it
    float agentMaxClimb = 0.3f;
    float maxSlopeDegrees = 45.f;
    int tileSizeCells = 64;
    float minRegionArea = 0.25f; // square metres; smaller isolated islands are dropped
    // Points further than this from the mesh (x and z; y) are off the mesh for placement and queries.
    Vec3 queryHalfExtents{2.f, 2.f, 2.f};
    bool operator==(const NavMeshSettings&) const = default;
};

struct NavRescanResult {
    bool inputChanged = false; // false: same input as the last successful rescan, nothing was done
    bool meshChanged = false;  // some tile was built, replaced or removed
    int tilesBuilt = 0;
    int tilesRemoved = 0;
    bool failed = false; // a tile could not be built (the error is logged); the next rescan retries it
};

class NavMesh {
public:
    static constexpr int MaxTiles = 4096;
    static constexpr int MaxPolysPerTile = 1024;
    static constexpr int MaxSearchNodes = 8192;
    static constexpr int MaxPathPolys = 2048;

    // Bad settings (non-positive sizes, a tile size outside 16..256 cells) are replaced by the defaults
    // with an error in the log.
    explicit NavMesh(const NavMeshSettings& settings = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Rebuilds the mesh for `geometry`; returns at once when it equals the last successful input.
    NavRescanResult Rescan(const NavGeometry& geometry);

    // The nearest point on the mesh within the query half extents, or nothing when the point is off it.
    std::optional<Vec3> NearestPoint(const Vec3& point) const;
    // True when both points lie within `maxOffset` metres (horizontally) of the mesh and a complete path
    // joins them.
    bool IsReachable(const Vec3& from, const Vec3& to, float maxOffset = 0.5f) const;

    // The polygon nearest to `point` within the query half extents (0 when none) and the nearest point on it.
    dtPolyRef FindNearestPoly(const Vec3& point, Vec3* nearest = nullptr) const;

    const NavMeshSettings& Settings() const { return _settings; }
    // Counts one up whenever a rescan changed the mesh; agents re-plan when it moves.
    uint64_t Version() const { return _version; }
    int TileCount() const;
    int PolyCount() const;
    // A hash of the built polygons and vertices of every tile (not of run-time links).
    uint64_t Fingerprint() const;

    dtNavMesh* Detour() const { return _navMesh.get(); }
    const dtQueryFilter& Filter() const { return *_filter; }

private:
    struct TileRecord {
        uint64_t inputHash = 0;
        dtTileRef ref = 0; // 0: the tile's geometry built no polygons
    };
    struct NavMeshDeleter {
        void operator()(dtNavMesh* p) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* p) const;
    };

    float TileWorldSize() const { return static_cast<float>(_settings.tileSizeCells) * _settings.cellSize; }
    int BorderCells() const;
    // Tile data made by Recast; null data with an empty error when the tile has no polygons. Builds share
    // nothing but read-only input, so tiles of one rescan are built on several threads.
    struct TileData {
        unsigned char* data = nullptr; // dtAlloc'ed; owned by whoever holds it next
        int size = 0;
        std::string error;
    };
    TileData BuildTile(int tx, int ty, const NavGeometry& geometry, const std::vector<int>& floors,
                       const std::vector<int>& obstacles) const;
    void RemoveTile(TileRecord& record);

    NavMeshSettings _settings;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> _navMesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    std::unique_ptr<dtQueryFilter> _filter;
    std::map<std::pair<int, int>, TileRecord> _tiles;
    bool _built = false;
    uint64_t _lastInputHash = 0;
    uint64_t _version = 0;
};

} // namespace Engine
