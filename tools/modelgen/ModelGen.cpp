// The model generator: builds the game's low-poly models from their descriptions (models.json beside this
// file) and writes each as a glTF 2.0 binary file. Usage: modelgen DESCRIPTIONS OUT_DIR
//
// A description names the model and lists its parts, one per material:
//   { "name": "seat", "parts": [ { "material": "Cushion", "color": "#C0392B", "shapes": [ shape, ... ] } ] }
// A shape is one of
//   { "box": [w, h, d], "at": [x, y, z], "bevel": 0.05 }             edges cut back by the bevel
//   { "cylinder": [rx, h, rz], "at": [...], "segments": 8, "top": 0.8, "axis": "y" }  top scales the upper
//                                                                    end (0 makes a cone); axis x, y or z
//   { "sphere": [rx, ry, rz], "at": [...], "segments": 10, "rings": 6, "from": -1, "to": 1 }  from/to cut
//                                                                    it between heights (of ry, -1 .. 1)
//   { "tube": [rx, h, rz], "at": [...], "segments": 12, "inner": 0.8, "axis": "y" }  a ring, the hole's
//                                                                    radius the inner share of the outer
// each with an optional "rotate": [x, y, z] in degrees (applied z, then x, then y, as the game does).
// Coordinates are the game object's own, in metres. Every model is then fitted into the unit cube centred
// on its origin; the line printed per model gives the size and offset a renderer uses to show it where it
// was described, and its triangle count.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace {

using Json = nlohmann::json;

struct Vertex {
    glm::vec3 position, normal;
};

struct Part {
    std::string material;
    glm::vec4 colour{1.f};
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

glm::vec3 Vec3(const Json& j, glm::vec3 fallback) {
    if (j.is_null()) return fallback;
    if (j.is_number()) return glm::vec3(j.get<float>());
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

glm::vec4 Colour(const std::string& hex) {
    unsigned v = 0;
    std::sscanf(hex.c_str() + 1, "%x", &v);
    const bool alpha = hex.size() == 9;
    const unsigned rgb = alpha ? v >> 8 : v;
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f,
            alpha ? (v & 255) / 255.f : 1.f};
}

// The shape's placement: rotation (z, then x, then y) and translation.
glm::mat4 Placement(const Json& shape) {
    const glm::vec3 at = Vec3(shape.value("at", Json()), glm::vec3(0.f));
    const glm::vec3 r = glm::radians(Vec3(shape.value("rotate", Json()), glm::vec3(0.f)));
    glm::mat4 m = glm::translate(glm::mat4(1.f), at);
    m = glm::rotate(m, r.y, {0.f, 1.f, 0.f});
    m = glm::rotate(m, r.x, {1.f, 0.f, 0.f});
    m = glm::rotate(m, r.z, {0.f, 0.f, 1.f});
    return m;
}

// Adds a triangle with a flat normal, wound so that cross(b - a, c - a) points along it (outwards).
void FlatTriangle(Part& p, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-14f) return;
    if (glm::dot(n, outward) < 0.f) {
        std::swap(b, c);
        n = -n;
    }
    n = glm::normalize(n);
    const auto base = static_cast<uint32_t>(p.vertices.size());
    p.vertices.push_back({a, n});
    p.vertices.push_back({b, n});
    p.vertices.push_back({c, n});
    p.indices.insert(p.indices.end(), {base, base + 1, base + 2});
}

// A box with its edges and corners cut back by `bevel`, flat-shaded.
void Box(Part& p, const Json& s) {
    const glm::mat4 m = Placement(s);
    const glm::vec3 half = Vec3(s.at("box"), glm::vec3(1.f)) * 0.5f;
    const float bevel = std::min(s.value("bevel", 0.f), std::min({half.x, half.y, half.z}) * 0.95f);
    const glm::vec3 inner = half - glm::vec3(bevel);
    // A point of the cube's surface in [-1, 1]^3 onto the bevelled box: along the cut from the inner box.
    auto place = [&](glm::vec3 q) {
        const glm::vec3 core = glm::clamp(q * half, -inner, inner);
        const glm::vec3 out = q * half - core;
        const float len = glm::length(out);
        return core + (len > 1e-6f ? out / len * bevel : glm::vec3(0.f));
    };
    const float steps[4] = {-1.f, 0.f, 0.f, 1.f};
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.f, 1.f}) {
            float su[4], sv[4];
            for (int i = 0; i < 4; ++i) {
                su[i] = i == 1 ? -inner[u] / half[u] : i == 2 ? inner[u] / half[u] : steps[i];
                sv[i] = i == 1 ? -inner[v] / half[v] : i == 2 ? inner[v] / half[v] : steps[i];
            }
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    if (bevel <= 0.f && (i != 1 || j != 1)) continue; // no cut: the middle cell is the face
                    glm::vec3 q[4];
                    const int ci[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                    for (int k = 0; k < 4; ++k) {
                        q[k][axis] = side;
                        q[k][u] = bevel <= 0.f ? (ci[k][0] == 1 ? -1.f : 1.f) : su[ci[k][0]];
                        q[k][v] = bevel <= 0.f ? (ci[k][1] == 1 ? -1.f : 1.f) : sv[ci[k][1]];
                    }
                    glm::vec3 pos[4];
                    for (int k = 0; k < 4; ++k)
                        pos[k] = glm::vec3(m * glm::vec4(place(q[k]), 1.f));
                    const glm::vec3 centre = glm::vec3(m * glm::vec4(0.f, 0.f, 0.f, 1.f));
                    const glm::vec3 mid = (pos[0] + pos[1] + pos[2] + pos[3]) * 0.25f;
                    FlatTriangle(p, pos[0], pos[1], pos[2], mid - centre);
                    FlatTriangle(p, pos[0], pos[2], pos[3], mid - centre);
                }
            }
        }
    }
}

// Axis frame of a round shape: its length axis is y unless "axis" says x or z.
glm::mat4 AxisFrame(const Json& s) {
    const std::string axis = s.value("axis", std::string("y"));
    if (axis == "x") return glm::rotate(glm::mat4(1.f), -glm::half_pi<float>(), {0.f, 0.f, 1.f});
    if (axis == "z") return glm::rotate(glm::mat4(1.f), glm::half_pi<float>(), {1.f, 0.f, 0.f});
    return glm::mat4(1.f);
}

void AddSmooth(Part& p, const std::vector<Vertex>& ring, uint32_t& base) {
    base = static_cast<uint32_t>(p.vertices.size());
    p.vertices.insert(p.vertices.end(), ring.begin(), ring.end());
}

// A prism of `segments` sides with smooth sides and flat caps; the top end scaled by "top".
void Cylinder(Part& p, const Json& s) {
    const glm::mat4 m = Placement(s) * AxisFrame(s);
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const glm::vec3 size = Vec3(s.at("cylinder"), glm::vec3(1.f));
    const int n = std::max(3, s.value("segments", 10));
    const float top = s.value("top", 1.f);
    const float rx = size.x * 0.5f, rz = size.z * 0.5f, h = size.y * 0.5f;
    auto point = [&](int i, float y, float scale) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        return glm::vec3(std::cos(a) * rx * scale, y, std::sin(a) * rz * scale);
    };
    const glm::vec3 centre(m * glm::vec4(0.f, 0.f, 0.f, 1.f));
    // Sides: the outward normal of an (elliptic, tapered) cone side.
    std::vector<Vertex> ring;
    for (int i = 0; i <= n; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        glm::vec3 radial(std::cos(a) / std::max(rx, 1e-4f), 0.f, std::sin(a) / std::max(rz, 1e-4f));
        const float slope = (1.f - top) * 0.5f / h; // radius shrinks by this share per unit of height
        radial = glm::normalize(radial);
        const glm::vec3 normal = glm::normalize(radial + glm::vec3(0.f, slope * (rx + rz) * 0.5f, 0.f));
        const glm::vec3 worldNormal = glm::normalize(nm * normal);
        ring.push_back({glm::vec3(m * glm::vec4(point(i, -h, 1.f), 1.f)), worldNormal});
        ring.push_back({glm::vec3(m * glm::vec4(point(i, h, top), 1.f)), worldNormal});
    }
    uint32_t base = 0;
    AddSmooth(p, ring, base);
    for (int i = 0; i < n; ++i) {
        const uint32_t b0 = base + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        const glm::vec3 out = p.vertices[b0].position - centre;
        auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
            const glm::vec3 pa = p.vertices[a].position, pb = p.vertices[b].position,
                            pc = p.vertices[c].position;
            const glm::vec3 cr = glm::cross(pb - pa, pc - pa);
            if (glm::dot(cr, cr) < 1e-14f) return;
            if (glm::dot(cr, out) < 0.f) std::swap(b, c);
            p.indices.insert(p.indices.end(), {a, b, c});
        };
        tri(b0, b1, t1);
        if (top > 0.f) tri(b0, t1, t0);
    }
    for (float y : {-h, h}) {
        const float scale = y > 0.f ? top : 1.f;
        if (scale <= 0.f) continue;
        const glm::vec3 mid(m * glm::vec4(0.f, y, 0.f, 1.f));
        const glm::vec3 outward = mid - centre;
        for (int i = 0; i < n; ++i)
            FlatTriangle(p, mid, glm::vec3(m * glm::vec4(point(i, y, scale), 1.f)),
                         glm::vec3(m * glm::vec4(point(i + 1, y, scale), 1.f)), outward);
    }
}

// An ellipsoid, smooth-shaded, optionally cut to the band of heights [from, to] (in shares of its radius).
void Sphere(Part& p, const Json& s) {
    const glm::mat4 m = Placement(s);
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const glm::vec3 r = Vec3(s.at("sphere"), glm::vec3(1.f)) * 0.5f;
    const int segments = std::max(3, s.value("segments", 10));
    const int rings = std::max(2, s.value("rings", 6));
    const float from = std::asin(std::clamp(s.value("from", -1.f), -1.f, 1.f));
    const float to = std::asin(std::clamp(s.value("to", 1.f), -1.f, 1.f));
    const auto base = static_cast<uint32_t>(p.vertices.size());
    for (int k = 0; k <= rings; ++k) {
        const float phi = from + (to - from) * static_cast<float>(k) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec3 unit(std::cos(phi) * std::cos(a), std::sin(phi), std::cos(phi) * std::sin(a));
            const glm::vec3 local = unit * r;
            const glm::vec3 normal = glm::normalize(nm * (unit / r));
            p.vertices.push_back({glm::vec3(m * glm::vec4(local, 1.f)), normal});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (int k = 0; k < rings; ++k) {
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = base + k * stride + i, b = a + 1, c = a + stride, d = c + 1;
            const glm::vec3 out = p.vertices[a].normal + p.vertices[d].normal;
            auto tri = [&](uint32_t x, uint32_t y, uint32_t z) {
                const glm::vec3 px = p.vertices[x].position, py = p.vertices[y].position,
                                pz = p.vertices[z].position;
                const glm::vec3 cr = glm::cross(py - px, pz - px);
                if (glm::dot(cr, cr) < 1e-14f) return; // collapsed at a pole
                if (glm::dot(cr, out) < 0.f) std::swap(y, z);
                p.indices.insert(p.indices.end(), {x, y, z});
            };
            tri(a, b, d);
            tri(a, d, c);
        }
    }
    // A cut end is closed with a flat disc.
    for (int end = 0; end < 2; ++end) {
        const float phi = end == 0 ? from : to;
        if (std::abs(std::cos(phi)) < 1e-4f) continue; // a pole: already closed
        const float y = std::sin(phi) * r.y;
        const glm::vec3 mid(m * glm::vec4(0.f, y, 0.f, 1.f));
        const glm::vec3 outward = glm::mat3(m) * glm::vec3(0.f, end == 0 ? -1.f : 1.f, 0.f);
        for (int i = 0; i < segments; ++i) {
            auto at = [&](int j) {
                const float a = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
                return glm::vec3(m * glm::vec4(std::cos(phi) * std::cos(a) * r.x, y,
                                               std::cos(phi) * std::sin(a) * r.z, 1.f));
            };
            FlatTriangle(p, mid, at(i), at(i + 1), outward);
        }
    }
}

// A ring: outer and inner walls flat-shaded per segment, flat top and bottom.
void Tube(Part& p, const Json& s) {
    const glm::mat4 m = Placement(s) * AxisFrame(s);
    const glm::vec3 size = Vec3(s.at("tube"), glm::vec3(1.f));
    const int n = std::max(3, s.value("segments", 12));
    const float inner = std::clamp(s.value("inner", 0.8f), 0.05f, 0.98f);
    const float h = size.y * 0.5f;
    auto at = [&](int i, float y, float share) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        return glm::vec3(
            m * glm::vec4(std::cos(a) * size.x * 0.5f * share, y, std::sin(a) * size.z * 0.5f * share, 1.f));
    };
    const glm::vec3 up = glm::mat3(m) * glm::vec3(0.f, 1.f, 0.f);
    const glm::vec3 axisPoint(m * glm::vec4(0.f, 0.f, 0.f, 1.f));
    for (int i = 0; i < n; ++i) {
        const int j = i + 1;
        for (float share : {1.f, inner}) {
            const glm::vec3 a = at(i, -h, share), b = at(j, -h, share), c = at(j, h, share),
                            d = at(i, h, share);
            const glm::vec3 mid = (a + b + c + d) * 0.25f;
            glm::vec3 out = mid - axisPoint;
            out -= up * glm::dot(out, up) / glm::dot(up, up);
            if (share < 1.f) out = -out; // the hole's wall faces the axis
            FlatTriangle(p, a, b, c, out);
            FlatTriangle(p, a, c, d, out);
        }
        for (float y : {-h, h}) {
            const glm::vec3 out = y > 0.f ? up : -up;
            const glm::vec3 a = at(i, y, inner), b = at(j, y, inner), c = at(j, y, 1.f), d = at(i, y, 1.f);
            FlatTriangle(p, a, b, c, out);
            FlatTriangle(p, a, c, d, out);
        }
    }
}

struct Built {
    std::vector<Part> parts;
    glm::vec3 size{0.f}, centre{0.f};
    size_t triangles = 0;
};

Built Build(const Json& model) {
    Built out;
    for (const Json& jp : model.at("parts")) {
        Part part;
        part.material = jp.at("material").get<std::string>();
        part.colour = Colour(jp.value("color", std::string("#FFFFFF")));
        for (const Json& s : jp.at("shapes")) {
            if (s.contains("box"))
                Box(part, s);
            else if (s.contains("cylinder"))
                Cylinder(part, s);
            else if (s.contains("sphere"))
                Sphere(part, s);
            else if (s.contains("tube"))
                Tube(part, s);
            else
                throw std::runtime_error(model.at("name").get<std::string>() + ": a shape of no known kind");
        }
        out.parts.push_back(std::move(part));
    }
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Part& p : out.parts)
        for (const Vertex& v : p.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    out.size = glm::max(hi - lo, glm::vec3(1e-3f));
    out.centre = (lo + hi) * 0.5f;
    // Into the unit cube; normals follow the inverse scale.
    for (Part& p : out.parts) {
        for (Vertex& v : p.vertices) {
            v.position = (v.position - out.centre) / out.size;
            v.normal = glm::normalize(v.normal * out.size);
        }
        out.triangles += p.indices.size() / 3;
    }
    return out;
}

// Rounds to a 1/65536 grid, so the files do not hang on the last bits of the trigonometry.
float Snap(float v) {
    return std::round(v * 65536.f) / 65536.f;
}

void Append(std::vector<unsigned char>& buffer, const void* data, size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), b, b + bytes);
}

tinygltf::Model ToGltf(const std::string& name, const Built& built) {
    tinygltf::Model g;
    g.asset.version = "2.0";
    g.asset.generator = "cinema modelgen";
    tinygltf::Buffer buffer;
    tinygltf::Mesh mesh;
    mesh.name = name;
    for (const Part& p : built.parts) {
        auto view = [&](const void* data, size_t bytes, int target) {
            while (buffer.data.size() % 4)
                buffer.data.push_back(0);
            tinygltf::BufferView v;
            v.buffer = 0;
            v.byteOffset = buffer.data.size();
            v.byteLength = bytes;
            v.target = target;
            Append(buffer.data, data, bytes);
            g.bufferViews.push_back(v);
            return static_cast<int>(g.bufferViews.size() - 1);
        };
        std::vector<float> positions, normals;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const Vertex& v : p.vertices) {
            for (int k = 0; k < 3; ++k) {
                positions.push_back(Snap(v.position[k]));
                normals.push_back(Snap(v.normal[k]));
            }
            lo = glm::min(lo, glm::vec3(positions[positions.size() - 3], positions[positions.size() - 2],
                                        positions.back()));
            hi = glm::max(hi, glm::vec3(positions[positions.size() - 3], positions[positions.size() - 2],
                                        positions.back()));
        }
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        tinygltf::Accessor pa;
        pa.bufferView =
            view(positions.data(), positions.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        pa.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        pa.type = TINYGLTF_TYPE_VEC3;
        pa.count = p.vertices.size();
        pa.minValues = {lo.x, lo.y, lo.z};
        pa.maxValues = {hi.x, hi.y, hi.z};
        g.accessors.push_back(pa);
        prim.attributes["POSITION"] = static_cast<int>(g.accessors.size() - 1);
        tinygltf::Accessor na;
        na.bufferView = view(normals.data(), normals.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        na.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        na.type = TINYGLTF_TYPE_VEC3;
        na.count = p.vertices.size();
        g.accessors.push_back(na);
        prim.attributes["NORMAL"] = static_cast<int>(g.accessors.size() - 1);
        tinygltf::Accessor ia;
        ia.bufferView =
            view(p.indices.data(), p.indices.size() * sizeof(uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        ia.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        ia.type = TINYGLTF_TYPE_SCALAR;
        ia.count = p.indices.size();
        g.accessors.push_back(ia);
        prim.indices = static_cast<int>(g.accessors.size() - 1);
        tinygltf::Material mat;
        mat.name = p.material;
        mat.pbrMetallicRoughness.baseColorFactor = {p.colour.r, p.colour.g, p.colour.b, p.colour.a};
        mat.pbrMetallicRoughness.metallicFactor = 0.0;
        g.materials.push_back(mat);
        prim.material = static_cast<int>(g.materials.size() - 1);
        mesh.primitives.push_back(prim);
    }
    g.buffers.push_back(buffer);
    g.meshes.push_back(mesh);
    tinygltf::Node node;
    node.name = name;
    node.mesh = 0;
    g.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes = {0};
    g.scenes.push_back(scene);
    g.defaultScene = 0;
    return g;
}

std::string Number(float v) {
    std::ostringstream s;
    s << std::round(v * 1000.f) / 1000.f;
    return s.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: modelgen DESCRIPTIONS OUT_DIR\n";
        return 2;
    }
    Json all;
    try {
        std::ifstream in(argv[1]);
        all = Json::parse(in);
        for (const Json& model : all.at("models")) {
            const std::string name = model.at("name").get<std::string>();
            const Built built = Build(model);
            tinygltf::Model gltf = ToGltf(name, built);
            tinygltf::TinyGLTF writer;
            std::ostringstream bytes;
            if (!writer.WriteGltfSceneToStream(&gltf, bytes, false, true)) {
                std::cerr << "modelgen: " << name << ": the glTF writer failed\n";
                return 1;
            }
            const std::string path = std::string(argv[2]) + "/" + name + ".glb";
            std::ofstream out(path, std::ios::binary);
            out << bytes.str();
            if (!out) {
                std::cerr << "modelgen: cannot write " << path << "\n";
                return 1;
            }
            std::cout << name << ": size [" << Number(built.size.x) << ", " << Number(built.size.y) << ", "
                      << Number(built.size.z) << "], offset [" << Number(built.centre.x) << ", "
                      << Number(built.centre.y) << ", " << Number(built.centre.z) << "], " << built.triangles
                      << " triangles\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "modelgen: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
