/*
 * Turns floor and obstacle boxes into Detour tiles and answers nearest-point and reachability
 * queries on them. A rescan works out which tiles the floors cover, drops or queues the ones whose
 * input hash differs, voxelizes the queued ones with Recast on several threads and then adds the
 * results to the mesh on the calling thread. The tile map links each grid position to its input
 * hash and Detour reference, and decides what the next rescan may skip. The queries share one
 * filter and one search object; if construction failed they find nothing and a rescan reports
 * failure.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <string>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>
#include <Recast.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The one polygon flag in use: BuildTile sets it on walkable polygons and the query filter
// requires it, so a polygon with flags 0 is never found or crossed.
constexpr uint16_t WalkFlag = 1;
// Six is also Detour's own limit per polygon; dtCreateNavMeshData refuses a larger value.
constexpr int VertsPerPoly = 6;
constexpr uint64_t FnvOffset = 1469598103934665603ull;
constexpr uint64_t FnvPrime = 1099511628211ull;

// Mixes the raw bytes of v into h, so both the order of calls and the width of T matter. Use it
// only on types without padding, whose bytes would be indeterminate. Floats count by bit pattern:
// 0 and -0 hash differently.
template <typename T> void HashValue(uint64_t& h, const T& v) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
    for (size_t i = 0; i < sizeof(T); ++i) {
        h ^= bytes[i];
        h *= FnvPrime;
    }
}

// These deleters pair each Recast or Detour allocation with its own free function, so the early
// returns in BuildTile and Rescan release whatever was made so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetourDataDeleter {
    void operator()(unsigned char* p) const { dtFree(p); }
};

// The y of these footprints is world z. Touching edges count as overlap, so a box may be listed
// for a tile whose bordered area it merely touches.
bool Overlaps(const Vec2& amin, const Vec2& amax, const Vec2& bmin, const Vec2& bmax) {
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y;
}

std::string TileName(int tx, int ty) {
    return "tile (" + std::to_string(tx) + ", " + std::to_string(ty) + ")";
}

// One bad field replaces the whole set, not just that field. Each test is written so that NaN
// fails it too.
NavMeshSettings Checked(const NavMeshSettings& s) {
    const bool ok = s.cellSize > 0.f && s.cellHeight > 0.f && s.agentRadius >= 0.f && s.agentHeight > 0.f &&
                    s.agentMaxClimb >= 0.f && s.maxSlopeDegrees > 0.f && s.maxSlopeDegrees < 90.f &&
                    s.tileSizeCells >= 16 && s.tileSizeCells <= 256 && s.minRegionArea >= 0.f &&
                    s.queryHalfExtents.x > 0.f && s.queryHalfExtents.y > 0.f && s.queryHalfExtents.z > 0.f;
    if (ok) return s;
    Log::Error("NavMesh: invalid settings (sizes must be positive, tile size 16..256 cells); using defaults");
    return NavMeshSettings{};
}

} // namespace

void NavMesh::NavMeshDeleter::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}

// A failed step leaves _navMesh or _query null, which is the state the other methods test for, so
// the object can still be called.
NavMesh::NavMesh(const NavMeshSettings& settings)
    : _settings(Checked(settings)), _filter(std::make_unique<dtQueryFilter>()) {
    _filter->setIncludeFlags(WalkFlag);
    _filter->setExcludeFlags(0);

    _navMesh.reset(dtAllocNavMesh());
    _query.reset(dtAllocNavMeshQuery());
    if (!_navMesh || !_query) {
        Log::Error("NavMesh: out of memory allocating the Detour mesh");
        return;
    }
    dtNavMeshParams params{};
    params.orig[0] = params.orig[1] = params.orig[2] = 0.f;
    params.tileWidth = params.tileHeight = TileWorldSize();
    // With 32-bit references Detour packs tile, polygon and salt into one number: 4096 tiles take
    // 12 bits and 1024 polygons take 10, leaving 10 for the salt. That is the least init accepts,
    // so raising either constant makes it fail.
    params.maxTiles = MaxTiles;
    params.maxPolys = MaxPolysPerTile;
    if (dtStatusFailed(_navMesh->init(&params))) {
        Log::Error("NavMesh: Detour mesh init failed");
        _navMesh.reset();
        return;
    }
    if (dtStatusFailed(_query->init(_navMesh.get(), MaxSearchNodes))) {
        Log::Error("NavMesh: Detour query init failed");
        _query.reset();
    }
}

// Defined here because the header only forward-declares dtQueryFilter, and its unique_ptr needs
// the complete type. Members go in reverse order, so the query is freed before the mesh it points
// to.
NavMesh::~NavMesh() = default;

// With radius 0.2 and cells of 0.1 this gives 2 + 3 = 5 cells on each side, so a 64-cell tile is
// voxelized as 74 x 74.
int NavMesh::BorderCells() const {
    // Erosion plus a margin, so polygons along tile edges see the obstacles of the neighbouring tile.
    return static_cast<int>(std::ceil(_settings.agentRadius / _settings.cellSize)) + 3;
}

NavRescanResult NavMesh::Rescan(const NavGeometry& geometry) {
    NavRescanResult result;
    if (!_navMesh || !_query) {
        result.failed = true;
        return result;
    }
    const uint64_t inputHash = geometry.Hash();
    if (_built && inputHash == _lastInputHash) return result;
    result.inputChanged = true;

    const float tile = TileWorldSize();
    const float border = static_cast<float>(BorderCells()) * _settings.cellSize;

    // Computed once up front, because every wanted tile is tested against every box below.
    std::vector<Vec2> floorMin(geometry.floors.size()), floorMax(geometry.floors.size());
    std::vector<Vec2> obstacleMin(geometry.obstacles.size()), obstacleMax(geometry.obstacles.size());
    for (size_t i = 0; i < geometry.floors.size(); ++i)
        geometry.floors[i].FootprintBounds(floorMin[i], floorMax[i]);
    for (size_t i = 0; i < geometry.obstacles.size(); ++i)
        geometry.obstacles[i].FootprintBounds(obstacleMin[i], obstacleMax[i]);

    // Which tiles the floors cover, and the input hash of each from the boxes overlapping it (border
    // included).
    struct Wanted {
        // The settings are not part of this hash: they stay fixed for the life of the mesh.
        uint64_t hash = FnvOffset;
        std::vector<int> floors, obstacles;
    };
    std::map<std::pair<int, int>, Wanted> wanted;
    for (size_t i = 0; i < geometry.floors.size(); ++i) {
        // A floor ending exactly on a tile edge does not reach into the next tile.
        const int x0 = static_cast<int>(std::floor(floorMin[i].x / tile));
        // With 6.4 wide tiles, a floor from 0 to 12.8 gives ceil(2) - 1 = 1, so tiles 0 and 1. The
        // max keeps a zero-width floor lying on an edge: at 6.4, x0 is 1 while the right side
        // gives 0.
        const int x1 = std::max(x0, static_cast<int>(std::ceil(floorMax[i].x / tile)) - 1);
        const int z0 = static_cast<int>(std::floor(floorMin[i].y / tile));
        const int z1 = std::max(z0, static_cast<int>(std::ceil(floorMax[i].y / tile)) - 1);
        // Widened before multiplying, so that two large spans cannot overflow int.
        if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > MaxTiles) {
            Log::Error("NavMesh: floor " + std::to_string(i) + " spans more than " +
                       std::to_string(MaxTiles) + " tiles; it is left out");
            result.failed = true;
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                wanted[{x, z}];
    }
    // This return comes before any tile is touched, so _built and _lastInputHash still describe
    // the mesh that stays in place.
    if (wanted.size() > static_cast<size_t>(MaxTiles)) {
        Log::Error("NavMesh: the floors need " + std::to_string(wanted.size()) + " tiles, more than " +
                   std::to_string(MaxTiles) + "; nothing was rebuilt");
        result.failed = true;
        return result;
    }
    for (auto& [key, w] : wanted) {
        // The bordered area must match the one BuildTile voxelizes; a box reaching only into the
        // border still shapes this tile's edge polygons and must change its hash.
        const Vec2 tmin{key.first * tile - border, key.second * tile - border};
        const Vec2 tmax{(key.first + 1) * tile + border, (key.second + 1) * tile + border};
        HashValue(w.hash, key);
        for (size_t i = 0; i < geometry.floors.size(); ++i) {
            if (!Overlaps(floorMin[i], floorMax[i], tmin, tmax)) continue;
            w.floors.push_back(static_cast<int>(i));
            w.hash = geometry.floors[i].Hash(w.hash);
        }
        // Separates the two lists, so that a box moving from the end of the floors to the start of
        // the obstacles does not feed in the same byte sequence.
        HashValue(w.hash, '|');
        for (size_t i = 0; i < geometry.obstacles.size(); ++i) {
            if (!Overlaps(obstacleMin[i], obstacleMax[i], tmin, tmax)) continue;
            w.obstacles.push_back(static_cast<int>(i));
            w.hash = geometry.obstacles[i].Hash(w.hash);
        }
    }

    // Tiles that no floor covers any more leave the mesh. Erasing returns the next iterator, so
    // the loop advances by hand.
    for (auto it = _tiles.begin(); it != _tiles.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.ref) ++result.tilesRemoved;
        RemoveTile(it->second);
        it = _tiles.erase(it);
    }
    struct Job {
        std::pair<int, int> key;
        // Points into the wanted map, whose nodes do not move, and which outlives the jobs.
        const Wanted* wanted;
        TileData tile;
    };
    std::vector<Job> jobs;
    for (auto& [key, w] : wanted) {
        auto found = _tiles.find(key);
        // An equal hash also skips tiles that came out empty, since their record is kept with ref
        // 0.
        if (found != _tiles.end() && found->second.inputHash == w.hash) continue;
        TileRecord& record = _tiles[key];
        if (record.ref) ++result.tilesRemoved;
        // The old tile has to go before its replacement is added, as Detour refuses a second tile
        // at an occupied position. A replaced tile therefore counts as both removed and built.
        RemoveTile(record);
        jobs.push_back({key, &w, {}});
    }
    // Recast work runs on worker threads that are joined before the mesh is touched again.
    auto build = [&](Job& job) {
        job.tile = BuildTile(job.key.first, job.key.second, geometry, job.wanted->floors, job.wanted->obstacles);
    };
    // hardware_concurrency may return 0, hence the max with 1. Three jobs on eight cores give
    // three workers: two threads and the calling one.
    const size_t workers = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    if (workers <= 1) {
        for (Job& job : jobs) build(job);
    } else {
        std::atomic<size_t> next{0};
        std::vector<std::thread> threads;
        for (size_t t = 0; t + 1 < workers; ++t)
            threads.emplace_back([&] {
                // Fetching the atomic counter hands each index to exactly one worker, and a worker
                // writes only its own Job, so no lock is needed. The jobs vector must not grow
                // while this runs.
                for (size_t i; (i = next++) < jobs.size();) build(jobs[i]);
            });
        for (size_t i; (i = next++) < jobs.size();) build(jobs[i]);
        for (std::thread& t : threads) t.join();
    }
    // Adding tiles changes the shared mesh, so it happens on one thread, in key order whatever
    // order the workers finished in.
    for (Job& job : jobs) {
        // Takes ownership before anything can fail, so the continue paths below free the data.
        std::unique_ptr<unsigned char, DetourDataDeleter> data(job.tile.data);
        TileRecord& record = _tiles[job.key];
        if (!job.tile.error.empty()) {
            Log::Error(job.tile.error);
            result.failed = true;
            _tiles.erase(job.key); // retried on the next rescan
            continue;
        }
        if (data) {
            dtTileRef ref = 0;
            // DT_TILE_FREE_DATA passes the buffer to the mesh only when addTile succeeds; on
            // failure it still belongs to data, which is why release comes afterwards.
            if (dtStatusFailed(_navMesh->addTile(data.get(), job.tile.size, DT_TILE_FREE_DATA, 0, &ref))) {
                Log::Error("NavMesh: " + TileName(job.key.first, job.key.second) + ": Detour could not add the tile");
                result.failed = true;
                _tiles.erase(job.key);
                continue;
            }
            data.release(); // owned by the mesh now
            record.ref = ref;
        }
        // Stored only once the tile is in place or known to be empty, so a failed tile never looks
        // up to date.
        record.inputHash = job.wanted->hash;
        if (record.ref) ++result.tilesBuilt;
    }
    // Replacing a tile by an equal one still invalidates polygon references, so it counts as a change.
    result.meshChanged = result.tilesBuilt > 0 || result.tilesRemoved > 0;
    if (result.meshChanged) ++_version;
    if (!result.failed) {
        _built = true;
        _lastInputHash = inputHash;
    } else {
        // Turns off the whole-input shortcut, so the same geometry is processed again. Tiles that
        // succeeded still match their hashes and are skipped, leaving only the failed ones to
        // build.
        _built = false;
    }
    return result;
}

// Does nothing for an empty tile. The caller decides what becomes of the record itself.
void NavMesh::RemoveTile(TileRecord& record) {
    if (!record.ref) return;
    // The mesh owns the tile data (DT_TILE_FREE_DATA) and frees it here.
    if (dtStatusFailed(_navMesh->removeTile(record.ref, nullptr, nullptr)))
        Log::Error("NavMesh: removing a tile failed");
    record.ref = 0;
}

// Runs on worker threads, so it must only read members and geometry and must not touch _navMesh or
// _query. It returns either data, an error, or neither when nothing walkable remains.
NavMesh::TileData NavMesh::BuildTile(int tx, int ty, const NavGeometry& geometry, const std::vector<int>& floors,
                                     const std::vector<int>& obstacles) const {
    TileData out;
    // Also protects the floors[0] access below.
    if (floors.empty()) return out;
    const NavMeshSettings& s = _settings;
    const float tile = TileWorldSize();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // Rounding favours caution: needed headroom and radius round up, climb rounds down. At the
    // defaults that is 18 cells of headroom, 3 of climb and 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Recast wants cells here, so 12 world units become 120 cells of 0.1.
    cfg.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = VertsPerPoly;
    cfg.tileSize = s.tileSizeCells;
    cfg.borderSize = BorderCells();
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;

    float lowest = geometry.floors[floors[0]].Top(), highest = lowest;
    for (int i : floors) {
        lowest = std::min(lowest, geometry.floors[i].Top());
        highest = std::max(highest, geometry.floors[i].Top());
    }
    // The lowest floor sits just below a voxel top, so its walked height comes out (nearly) exact.
    cfg.bmin[0] = tx * tile - cfg.borderSize * cfg.cs;
    // The lowest floor lies 9.99 cells above the bottom and fills the voxel ending at 10. With 0.1
    // cells its walked height is therefore only 0.001 too high.
    cfg.bmin[1] = lowest - 10.f * cfg.ch + 0.01f * cfg.ch;
    cfg.bmin[2] = ty * tile - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = (tx + 1) * tile + cfg.borderSize * cfg.cs;
    // Leaves headroom above the highest floor within the voxel grid.
    cfg.bmax[1] = highest + s.agentHeight + 1.f;
    cfg.bmax[2] = (ty + 1) * tile + cfg.borderSize * cfg.cs;

    rcContext ctx(false);
    const std::string where = "NavMesh: " + TileName(tx, ty) + ": ";

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        out.error = where + "could not create the heightfield";
        return out;
    }
    std::vector<float> verts;
    std::vector<int> tris;
    // Each floor adds 4 corners of 3 floats and 2 triangles of 3 indices.
    verts.reserve(floors.size() * 12);
    tris.reserve(floors.size() * 6);
    for (int i : floors) {
        const NavBox& f = geometry.floors[i];
        Vec2 c[4];
        f.Corners(c);
        const int base = static_cast<int>(verts.size() / 3);
        for (const Vec2& p : c)
            verts.insert(verts.end(), {p.x, f.Top(), p.y});
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Floor tops are level, so the triangles are marked walkable outright instead of having their
    // slope tested.
    const std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
        out.error = where + "rasterizing the floors failed";
        return out;
    }
    // Only floors are rasterized (obstacles are marked below), so the ledge and low-obstacle filters would
    // find nothing that erosion does not already handle: edges and steps are unconnected spans there.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        out.error = where + "could not build the compact heightfield";
        return out;
    }
    // The compact heightfield holds its own copy, so the voxels are freed early; several tiles may
    // be in memory at once.
    solid.reset();

    for (int i : obstacles) {
        const NavBox& o = geometry.obstacles[i];
        NavBox marked = o;
        // Thinner than a cell could slip between cell centres.
        marked.size.x = std::max(std::abs(o.size.x), cfg.cs);
        marked.size.z = std::max(std::abs(o.size.z), cfg.cs);
        Vec2 c[4];
        marked.Corners(c);
        // Only x and z of these points are read; the height range is passed separately, so y stays
        // 0.
        const float poly[12] = {c[0].x, 0, c[0].y, c[1].x, 0, c[1].y, c[2].x, 0, c[2].y, c[3].x, 0, c[3].y};
        // A floor is blocked when the obstacle reaches below head height above it and rises more than a
        // climbable step above it (so a slab the floor lies on, or a low sill, blocks nothing).
        rcMarkConvexPolyArea(&ctx, poly, 4, o.Bottom() - s.agentHeight, o.Top() - s.agentMaxClimb,
                             RC_NULL_AREA, *chf);
    }
    // Must follow the marking, so that the radius is kept clear around obstacles as well as floor
    // edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        out.error = where + "eroding the walkable area failed";
        return out;
    }
    // The monotone method needs no distance field, so none is built. Border cells get regions of
    // their own, which keeps the polygons inside the tile proper.
    if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        out.error = where + "building regions failed";
        return out;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        out.error = where + "building contours failed";
        return out;
    }
    // An empty result is not an error: Rescan records the hash with ref 0 and does not build the
    // tile again until its input changes.
    if (contours->nconts == 0) return out;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        out.error = where + "building polygons failed";
        return out;
    }
    if (pmesh->npolys == 0) return out;
    // Vertex indices are 16-bit and 0xffff is reserved, so Detour takes fewer vertices than that.
    if (pmesh->npolys > MaxPolysPerTile || pmesh->nverts >= 0xffff) {
        out.error = where + "has " + std::to_string(pmesh->npolys) + " polygons, more than " +
                   std::to_string(MaxPolysPerTile);
        return out;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The flag must be derived before the area is overwritten. Area 0 everywhere gives all
        // polygons the same travel cost.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? WalkFlag : 0;
        pmesh->areas[i] = 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    // No detail mesh: floors are flat, so Detour's own triangulation of each polygon is exact enough.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // Taken from the polygon mesh and not from cfg, because building the contours already stripped
    // the border from the bounds.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* rawData = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &rawData, &dataSize)) {
        out.error = where + "Detour could not create the tile data";
        return out;
    }
    out.data = rawData;
    out.size = dataSize;
    return out;
}

// When no polygon is found, *nearest is left untouched, so check the returned reference before
// using it.
dtPolyRef NavMesh::FindNearestPoly(const Vec3& point, Vec3* nearest) const {
    if (!_query) return 0;
    dtPolyRef ref = 0;
    float p[3] = {point.x, point.y, point.z};
    float extents[3] = {_settings.queryHalfExtents.x, _settings.queryHalfExtents.y,
                        _settings.queryHalfExtents.z};
    float out[3] = {point.x, point.y, point.z};
    if (dtStatusFailed(_query->findNearestPoly(p, extents, _filter.get(), &ref, out))) return 0;
    if (ref && nearest) *nearest = {out[0], out[1], out[2]};
    return ref;
}

std::optional<Vec3> NavMesh::NearestPoint(const Vec3& point) const {
    Vec3 nearest(0.f);
    if (!FindNearestPoly(point, &nearest)) return std::nullopt;
    return nearest;
}

// Although const, the search writes the query's node pool, so one mesh must not be searched from
// two threads at once.
bool NavMesh::IsReachable(const Vec3& from, const Vec3& to, float maxOffset) const {
    if (!_query) return false;
    Vec3 a(0.f), b(0.f);
    const dtPolyRef startRef = FindNearestPoly(from, &a);
    const dtPolyRef endRef = FindNearestPoly(to, &b);
    if (!startRef || !endRef) return false;
    // Height is ignored here and limited only by the query extents. With maxOffset 0.5, a point 1
    // outside the floor still finds a polygon but is rejected.
    const auto offset = [](const Vec3& p, const Vec3& q) { return glm::length(Vec2(p.x - q.x, p.z - q.z)); };
    if (offset(from, a) > maxOffset || offset(to, b) > maxOffset) return false;
    std::vector<dtPolyRef> path(MaxPathPolys);
    int count = 0;
    const float sa[3] = {a.x, a.y, a.z}, sb[3] = {b.x, b.y, b.z};
    const dtStatus status =
        _query->findPath(startRef, endRef, sa, sb, _filter.get(), path.data(), &count, MaxPathPolys);
    // Detour reports success even when it only got near the goal, and marks that with
    // DT_PARTIAL_RESULT.
    if (dtStatusFailed(status) || (status & DT_PARTIAL_RESULT) || count == 0) return false;
    // A path cut off at MaxPathPolys ends in some other polygon and so counts as unreachable.
    return path[count - 1] == endRef;
}

// Records with ref 0 stand for tiles that built no polygons and are not counted.
int NavMesh::TileCount() const {
    int n = 0;
    for (const auto& [key, record] : _tiles)
        n += record.ref != 0;
    return n;
}

int NavMesh::PolyCount() const {
    int n = 0;
    const dtNavMesh* mesh = _navMesh.get();
    // Without a mesh no rescan ever fills _tiles, so the null pointer is not used.
    for (const auto& [key, record] : _tiles) {
        if (!record.ref) continue;
        if (const dtMeshTile* t = mesh->getTileByRef(record.ref); t && t->header) n += t->header->polyCount;
    }
    return n;
}

// The map visits tiles in key order, and Detour references are left out, so the order in which
// tiles were added does not affect the result. A mesh without tiles gives the start value.
uint64_t NavMesh::Fingerprint() const {
    uint64_t h = FnvOffset;
    const dtNavMesh* mesh = _navMesh.get();
    if (!mesh) return h;
    for (const auto& [key, record] : _tiles) {
        if (!record.ref) continue;
        const dtMeshTile* t = mesh->getTileByRef(record.ref);
        if (!t || !t->header) continue;
        HashValue(h, key);
        HashValue(h, t->header->polyCount);
        HashValue(h, t->header->vertCount);
        for (int i = 0; i < t->header->vertCount * 3; ++i)
            HashValue(h, t->verts[i]);
        for (int i = 0; i < t->header->polyCount; ++i) {
            const dtPoly& p = t->polys[i];
            HashValue(h, p.vertCount);
            HashValue(h, p.flags);
            HashValue(h, p.getArea());
            // Only the used vertex slots are hashed; neis holds the neighbours fixed when the tile
            // was built, including its edge markers.
            for (int v = 0; v < p.vertCount; ++v) {
                HashValue(h, p.verts[v]);
                HashValue(h, p.neis[v]);
            }
        }
    }
    return h;
}

} // namespace Engine
