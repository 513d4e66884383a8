/*
 * Turns .glb files into triangle lists grouped by material and keeps the results, failures
 * included, in one process-wide store. Get looks a path up there; on a first request it checks the
 * path, runs Read, ReadBytes and Convert in turn, and files the parts under consecutive integer
 * ids that Part resolves. A fault in a file travels as LoadError: Read and ReadBytes let it reach
 * their caller, while Get logs it and remembers null. tinygltf is built without file access, so
 * the bytes are loaded here and parsed from memory.
 */
#include "engine/render/Model.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include "engine/core/Log.h"
#include "engine/data/LoadError.h"
#include "engine/data/SettingsAsset.h"

namespace Engine {
namespace {

// 16 * 1,048,576 = 16,777,216 bytes; a file of exactly this size is still accepted.
constexpr size_t MaxModelBytes = 16u << 20;

// Entries are added and not removed during the run. The models sit behind unique_ptr and the parts
// in a deque that grows at its end, so pointers from Get and references from Part survive later
// loads; a vector of parts would move them when it grew.
struct Store {
    // The transparent comparator std::less<> lets Get search with a string_view without building a
    // string.
    std::map<std::string, std::unique_ptr<Model>, std::less<>> models; // null for a file that failed
    std::deque<ModelPart> parts;
};

// Built at the first call, so it doesn't depend on the initialisation order of other statics.
// Nothing here locks it: a Get that loads must not overlap with other calls.
Store& TheStore() {
    static Store store;
    return store;
}

// The accessor's elements as floats (`width` per element), or an error.
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int width, int type,
                              const std::string& what) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size()))
        throw LoadError(what + " has no accessor");
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a.type != type)
        throw LoadError(what + " is not a float vector of " + std::to_string(width));
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        throw LoadError(what + " has no buffer view");
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size()))
        throw LoadError(what + " has no buffer");
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    // A byteStride of 0 means tightly packed elements, 12 bytes apart for a width of 3.
    // Interleaved data gives a larger stride, and the loop below skips the bytes between elements.
    const size_t stride = v.byteStride ? v.byteStride : sizeof(float) * static_cast<size_t>(width);
    const size_t start = v.byteOffset + a.byteOffset;
    // The last element needs just its own bytes, not a full stride: start 12, stride 24 and 10
    // elements end at 12 + 24 * 9 + 12 = 240. The count is tested first because count - 1 would
    // wrap around at 0.
    if (a.count > 0 && start + stride * (a.count - 1) + sizeof(float) * width > data.size())
        throw LoadError(what + " runs past the end of its buffer");
    std::vector<float> out(a.count * static_cast<size_t>(width));
    for (size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * static_cast<size_t>(width)], &data[start + i * stride], sizeof(float) * width);
    return out;
}

// Widens 1-, 2- or 4-byte indices to 32 bits and checks each against `vertices`, the position
// count of the same primitive. A primitive without indices arrives with index -1 and is refused,
// so triangles given by vertex order alone are not supported.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& m, int index, size_t vertices,
                                  const std::string& what) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) throw LoadError(what + " has no indices");
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    size_t size = 0;
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        size = 4;
    else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
        size = 2;
    else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
        size = 1;
    else
        throw LoadError(what + " has indices of an unsupported type");
    if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(m.bufferViews.size()))
        throw LoadError(what + " has malformed indices");
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size()))
        throw LoadError(what + " has no buffer");
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
    const size_t stride = v.byteStride ? v.byteStride : size;
    const size_t start = v.byteOffset + a.byteOffset;
    if (a.count % 3 != 0) throw LoadError(what + " has an index count that is not a multiple of 3");
    if (a.count > 0 && start + stride * (a.count - 1) + size > data.size())
        throw LoadError(what + " has indices running past the end of their buffer");
    std::vector<uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        // The bytes may not be aligned for the wider types, hence memcpy instead of a cast
        // pointer.
        const unsigned char* p = &data[start + i * stride];
        uint32_t value = 0;
        if (size == 4)
            std::memcpy(&value, p, 4);
        else if (size == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            value = s;
        } else
            value = *p;
        if (value >= vertices) throw LoadError(what + " has an index past its vertices");
        out[i] = value;
    }
    return out;
}

// Merges the primitives of all meshes by material, with parts in the order their materials are
// first met. Nodes are not read, so positions stay as stored in the mesh, without node transforms.
// One bad primitive rejects the whole file.
std::vector<ModelPart> Convert(const tinygltf::Model& m, const std::string& name) {
    std::vector<ModelPart> parts;
    std::map<int, size_t> byMaterial; // material -> part
    for (const tinygltf::Mesh& mesh : m.meshes) {
        for (const tinygltf::Primitive& p : mesh.primitives) {
            const std::string what = name + ": mesh '" + mesh.name + "'";
            if (p.mode != TINYGLTF_MODE_TRIANGLES) throw LoadError(what + " is not made of triangles");
            const auto position = p.attributes.find("POSITION");
            const auto normal = p.attributes.find("NORMAL");
            if (position == p.attributes.end() || normal == p.attributes.end())
                throw LoadError(what + " lacks positions or normals");
            const std::vector<float> pos =
                ReadFloats(m, position->second, 3, TINYGLTF_TYPE_VEC3, what + " POSITION");
            const std::vector<float> nor =
                ReadFloats(m, normal->second, 3, TINYGLTF_TYPE_VEC3, what + " NORMAL");
            if (pos.size() != nor.size()) throw LoadError(what + " has fewer normals than positions");
            const size_t count = pos.size() / 3;
            const std::vector<uint32_t> idx = ReadIndices(m, p.indices, count, what);
            // The new part's index is parts.size() before the push below. Primitives without a
            // material share the key -1 and so form one part, with an empty material name and the
            // default colour.
            auto [it, added] = byMaterial.try_emplace(p.material, parts.size());
            if (added) {
                ModelPart part;
                if (p.material >= 0 && p.material < static_cast<int>(m.materials.size())) {
                    const tinygltf::Material& mat = m.materials[static_cast<size_t>(p.material)];
                    part.material = mat.name;
                    const std::vector<double>& c = mat.pbrMetallicRoughness.baseColorFactor;
                    if (c.size() == 4)
                        part.color = {static_cast<float>(c[0]), static_cast<float>(c[1]),
                                      static_cast<float>(c[2]), static_cast<float>(c[3])};
                }
                parts.push_back(std::move(part));
            }
            // Taken after the push_back, which may move the parts to new storage.
            ModelPart& part = parts[it->second];
            // Indices count from the primitive's own first vertex, so they shift by what the part
            // already holds: after 24 positions, index 5 becomes 29.
            const auto base = static_cast<uint32_t>(part.positions.size());
            for (size_t i = 0; i < count; ++i) {
                part.positions.emplace_back(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
                part.normals.emplace_back(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]);
            }
            for (uint32_t i : idx)
                part.indices.push_back(base + i);
        }
    }
    if (parts.empty()) throw LoadError(name + ": the file holds no mesh");
    return parts;
}

// Whether the relative `path` stays inside the assets folder (links followed).
bool InsideAssets(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path p(path);
    // An absolute path is refused even if it points into the folder, since joining it with / would
    // replace the root.
    if (p.empty() || p.is_absolute()) return false;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(Resources::Root(), ec);
    // weakly_canonical accepts a path whose end doesn't exist, so a missing file passes here and
    // is reported by Read. It also resolves "..", which the comparison below relies on.
    const fs::path full = fs::weakly_canonical(Resources::Root() / p, ec);
    if (ec) return false;
    auto f = full.begin();
    // Compares whole components, not text: with the root /data/assets, /data/assets2/a.glb fails
    // although its text begins the same. An empty component comes from a trailing slash on the
    // root and has no counterpart to match.
    for (const fs::path& part : root) {
        if (part.empty()) continue;
        if (f == full.end() || *f != part) return false;
        ++f;
    }
    return true;
}

} // namespace

std::vector<ModelPart> Models::ReadBytes(const std::vector<unsigned char>& bytes, const std::string& name) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    // Repeats the limit in Read for callers that bring their own bytes, and keeps the size within
    // the unsigned length the loader takes.
    if (bytes.size() > MaxModelBytes) throw LoadError(name + ": the file is larger than 16 MB");
    if (!loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                     static_cast<unsigned>(bytes.size())))
        throw LoadError(name + ": not a glTF binary file (" + (error.empty() ? "unreadable" : error) + ")");
    return Convert(model, name);
}

std::vector<ModelPart> Models::Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file + ": the model file cannot be opened");
    std::vector<unsigned char> bytes;
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure; clamped to 0, it leads to an empty buffer that ReadBytes rejects
    // as not being glTF. The limit is tested before memory is reserved.
    const auto size = static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0));
    if (size > MaxModelBytes) throw LoadError(file + ": the file is larger than 16 MB");
    in.seekg(0);
    bytes.resize(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return ReadBytes(bytes, file);
}

const Model* Models::Get(std::string_view path) {
    Store& store = TheStore();
    // The key is the path text as given, so two spellings of one file load twice. A remembered
    // failure returns null here without another read or log entry.
    if (auto it = store.models.find(path); it != store.models.end()) return it->second.get();
    std::unique_ptr<Model> model;
    const std::string file = (Resources::Root() / std::string(path)).string();
    try {
        if (!InsideAssets(std::string(path)))
            throw LoadError("\"" + std::string(path) + "\": expected a path inside the assets folder");
        std::vector<ModelPart> parts = Read(file);
        model = std::make_unique<Model>();
        model->path = std::string(path);
        ModelPart whole;
        whole.material = "Whole";
        for (size_t i = 0; i < parts.size(); ++i) {
            const ModelPart& p = parts[i];
            const auto base = static_cast<uint32_t>(whole.positions.size());
            whole.positions.insert(whole.positions.end(), p.positions.begin(), p.positions.end());
            whole.normals.insert(whole.normals.end(), p.normals.begin(), p.normals.end());
            // One entry per position: parts of 8 and 4 positions give eight 0s, then four 1s, and
            // index 2 of the second part becomes 10 in the whole.
            whole.partOf.insert(whole.partOf.end(), p.positions.size(), static_cast<uint32_t>(i));
            for (uint32_t i : p.indices)
                whole.indices.push_back(base + i);
        }
        // Moves the parts away, so the whole has to be assembled before this. Each id is the
        // deque's size just before its push.
        for (ModelPart& p : parts) {
            model->parts.push_back(static_cast<int>(store.parts.size()));
            store.parts.push_back(std::move(p));
        }
        // A single part serves as its own whole, and the merged copy is dropped. Otherwise the
        // whole takes the next id: three parts in an empty store get 0, 1 and 2, and the whole
        // gets 3, which holds only if its push comes directly after.
        model->whole = model->parts.size() == 1 ? model->parts[0] : static_cast<int>(store.parts.size());
        if (model->parts.size() > 1) store.parts.push_back(std::move(whole));
    } catch (const LoadError& e) {
        Log::Error(std::string(e.what()) + "; the primitive shape is drawn instead");
    }
    // Runs after a LoadError too, with `model` still null, which is what limits a bad file to one
    // error. Other exceptions pass through and leave no entry.
    return store.models.emplace(std::string(path), std::move(model)).first->second.get();
}

// Throws std::out_of_range for an unknown id; a negative one becomes a huge index and fails the
// same way.
const ModelPart& Models::Part(int id) {
    return TheStore().parts.at(static_cast<size_t>(id));
}

// Merged wholes count as well: a model of three parts adds 4, a model of one part adds 1.
int Models::PartCount() {
    return static_cast<int>(TheStore().parts.size());
}

} // namespace Engine
