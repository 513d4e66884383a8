#include "app/render/Primitives.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace App {
namespace {

// Segments around the y axis and rings from pole to pole, per level of detail: the finest looks
// round at any size on a phone, the others only where the shape covers fewer pixels. Half as many
// rings as segments step the outline seen from the side as finely as the one seen from above.
// Segments come in fours, so the outline reaches the full radius along x and z.
struct Detail {
    int segments, rings;
};
constexpr Detail Details[PrimitiveDetailCount] = {{24, 12}, {16, 8}, {12, 6}, {8, 4}, {4, 2}};

void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // a b c d run so that cross(b - a, c - a) is along n.
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (auto p : {a, b, c, d})
        m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Adds a triangle, flipping its order when needed so it winds around `outward`.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward) {
    glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

MeshData Cube() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.f, 1.f}) {
            glm::vec3 n(0.f), u(0.f), v(0.f);
            n[axis] = s;
            u[(axis + 1) % 3] = 1.f;
            v[(axis + 2) % 3] = 1.f;
            // u x v = +axis; flip u on the negative side so the quad winds around n.
            if (s < 0.f) u = -u;
            glm::vec3 c = n * h;
            AddQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
    }
    return m;
}

// A surface of revolution around y from a profile of (radius, y, normal-in-profile) points.
struct ProfilePoint {
    float radius, y;
    glm::vec2 normal; // (radial, y)
};

void AddRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (const auto& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * s / segments;
            glm::vec3 dir(std::cos(a), 0.f, std::sin(a));
            glm::vec3 pos = dir * p.radius + glm::vec3(0.f, p.y, 0.f);
            glm::vec3 n = glm::normalize(dir * p.normal.x + glm::vec3(0.f, p.normal.y, 0.f));
            m.vertices.push_back({pos, n});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t i0 = base + static_cast<uint32_t>(r) * stride + s, i1 = i0 + 1;
            uint32_t j0 = i0 + stride, j1 = j0 + 1;
            glm::vec3 out = m.vertices[i0].normal + m.vertices[j1].normal;
            // Skip triangles collapsed at a pole.
            if (profile[r].radius > 0.f) AddTriangle(m, i0, i1, j1, out);
            if (profile[r + 1].radius > 0.f) AddTriangle(m, i0, j1, j0, out);
        }
    }
}

void AddDisc(MeshData& m, float y, float radius, float ny, int segments) {
    auto centre = static_cast<uint32_t>(m.vertices.size());
    glm::vec3 n(0.f, ny, 0.f);
    m.vertices.push_back({{0.f, y, 0.f}, n});
    for (int s = 0; s <= segments; ++s) {
        float a = glm::two_pi<float>() * s / segments;
        m.vertices.push_back({{std::cos(a) * radius, y, std::sin(a) * radius}, n});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        AddTriangle(m, centre, centre + 1 + s, centre + 2 + s, n);
}

MeshData Sphere(Detail d) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= d.rings; ++r) {
        float phi = glm::pi<float>() * r / d.rings - glm::half_pi<float>();
        glm::vec2 n(std::cos(phi), std::sin(phi));
        profile.push_back({r == 0 || r == d.rings ? 0.f : 0.5f * n.x, 0.5f * n.y, n});
    }
    AddRevolution(m, profile, d.segments);
    return m;
}

MeshData Capsule(Detail d) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    const int half = d.rings / 2;
    for (int r = 0; r <= half; ++r) { // bottom hemisphere, centre y = -0.5
        float phi = glm::half_pi<float>() * r / half - glm::half_pi<float>();
        glm::vec2 n(std::cos(phi), std::sin(phi));
        profile.push_back({r == 0 ? 0.f : 0.5f * n.x, -0.5f + 0.5f * n.y, n});
    }
    for (int r = 0; r <= half; ++r) { // top hemisphere, centre y = 0.5
        float phi = glm::half_pi<float>() * r / half;
        glm::vec2 n(std::cos(phi), std::sin(phi));
        profile.push_back({r == half ? 0.f : 0.5f * n.x, 0.5f + 0.5f * n.y, n});
    }
    AddRevolution(m, profile, d.segments);
    return m;
}

MeshData Cylinder(Detail d) {
    MeshData m;
    AddRevolution(m, {{0.5f, -1.f, {1.f, 0.f}}, {0.5f, 1.f, {1.f, 0.f}}}, d.segments);
    AddDisc(m, 1.f, 0.5f, 1.f, d.segments);
    AddDisc(m, -1.f, 0.5f, -1.f, d.segments);
    return m;
}

MeshData Cone(Detail d) {
    MeshData m;
    glm::vec2 n = glm::normalize(glm::vec2(1.f, 0.5f)); // slope of radius 0.5 over height 1
    AddRevolution(m, {{0.5f, -0.5f, n}, {0.f, 0.5f, n}}, d.segments);
    AddDisc(m, -0.5f, 0.5f, -1.f, d.segments);
    return m;
}

MeshData Plane() {
    MeshData m;
    m.closed = false;
    const float h = 5.f;
    glm::vec3 n(0.f, 1.f, 0.f);
    AddQuad(m, {-h, 0.f, -h}, {-h, 0.f, h}, {h, 0.f, h}, {h, 0.f, -h}, n);
    return m;
}

MeshData Quad() {
    MeshData m;
    m.closed = false;
    glm::vec3 n(0.f, 0.f, -1.f);
    AddQuad(m, {-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f}, n);
    return m;
}

} // namespace

bool HasDetailLevels(PrimitiveKind kind) {
    return kind == PrimitiveKind::Sphere || kind == PrimitiveKind::Capsule || kind == PrimitiveKind::Cylinder ||
           kind == PrimitiveKind::Cone;
}

int DetailForRadius(float pixels) {
    // The outline of n segments strays r (1 - cos(pi / n)) from the circle; these bounds keep that
    // under half a pixel.
    if (pixels <= 1.7f) return 4;
    if (pixels <= 6.f) return 3;
    if (pixels <= 14.f) return 2;
    if (pixels <= 26.f) return 1;
    return 0;
}

float RoundRadius(const MeshInstance& instance) {
    const glm::mat4& m = instance.model;
    const float xx = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    const float yy = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    const float zz = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    // Spheres and capsule caps curve along y too; cylinder and cone sides run straight along it.
    const bool curvedAlongY =
        instance.kind == PrimitiveKind::Sphere || instance.kind == PrimitiveKind::Capsule;
    return 0.5f * std::sqrt(std::max({xx, zz, curvedAlongY ? yy : 0.f}));
}

MeshData BuildPrimitive(PrimitiveKind kind, int detail) {
    const Detail d = Details[std::clamp(detail, 0, PrimitiveDetailCount - 1)];
    switch (kind) {
    case PrimitiveKind::Cube:
        return Cube();
    case PrimitiveKind::Sphere:
        return Sphere(d);
    case PrimitiveKind::Capsule:
        return Capsule(d);
    case PrimitiveKind::Cylinder:
        return Cylinder(d);
    case PrimitiveKind::Cone:
        return Cone(d);
    case PrimitiveKind::Plane:
        return Plane();
    case PrimitiveKind::Quad:
        return Quad();
    case PrimitiveKind::Model: // not built in
        break;
    }
    return Cube();
}

} // namespace App
