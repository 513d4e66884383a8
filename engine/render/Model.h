#pragma once
// Models: meshes read from glTF 2.0 binary files (.glb) under the assets folder, kept for the whole run.
// A model is a list of parts, one per material of its meshes, each with its own triangles and the
// material's base colour. A renderer with a "model" draws it in place of its primitive shape: the model's
// box is its "size", centred on its "offset" (as a cube of that size would be), and part i takes the
// colour of the renderer's material i (the last one when it has fewer) times its own colour.
//
// The model files are written by the model generator (tools/modelgen), which fits every model into the
// unit cube centred on its origin.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct ModelPart {
    std::string material;
    Color color;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals; // one per position
    std::vector<uint32_t> indices;
    // Of a model's whole (Model::whole, when it has several parts): for each position, the index in
    // Model::parts of the part it comes from. Empty for any other part.
    std::vector<uint32_t> partOf;
};

struct Model {
    std::string path;
    std::vector<int> parts; // identifiers for Models::Part
    int whole = -1;         // a part with every part's triangles, for drawing the model in one draw
};

class Models {
public:
    // The model in `path` (relative to Resources::Root()), read at the first call. A file that is missing
    // or malformed, or a path that leads out of the assets folder, gives nullptr, with one error naming
    // the file and what is wrong.
    static const Model* Get(std::string_view path);
    // A part of a loaded model; identifiers run from 0 and stay valid for the run.
    static const ModelPart& Part(int id);
    static int PartCount();
    // Reads a .glb file's meshes into parts; throws LoadError naming the file and the fault.
    static std::vector<ModelPart> Read(const std::string& file);
    // Reads a .glb from memory (`name` names it in errors); throws LoadError.
    static std::vector<ModelPart> ReadBytes(const std::vector<unsigned char>& bytes, const std::string& name);
};

} // namespace Engine
