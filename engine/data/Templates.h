#pragma once
// Scene and template files, and copies of objects.
//
// A file holds one object tree:
//   { "name": "PopcornMachine", "tag": "Untagged", "active": true,
//     "position": [x, y, z], "rotation": [euler x, y, z], "scale": [x, y, z], "dontDestroyOnLoad": false,
//     "components": [ { "type": "BoxCollider", "enabled": true, "isTrigger": true, "size": [2, 1, 2] } ],
//     "children": [ ... ] }
// A node may instead copy another file: { "template": "templates/hall.json", "name": "HallA",
//   "position": [...], "override": { "Projector/Area": { "FilmRollDropArea": { "field": value } } } }
// (override paths are relative to that node; "." is the node itself). A scene file is
//   { "objects": [ node, node, ... ] }.
// Files are read once per scene and kept as inactive prototypes; copies are made from them.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Scene.h"

namespace Engine {

class TemplateFile;

// The objects one load (a file with every template it includes) may make; more is refused.
constexpr size_t kMaxLoadObjects = 200000;

class Templates final : public SceneSystem {
public:
    explicit Templates(Scene& scene);

    // The prototype of a template file (relative to Resources::Root()); throws LoadError.
    SceneObject& Load(const std::string& path);
    // Reads a JSON text as a template; `name` stands for the file in messages. Throws LoadError.
    SceneObject& LoadFromText(const std::string& name, const std::string& text);
    // A template file to build when it is first needed, checked as a TemplateFile field is (throws
    // LoadError).
    TemplateFile File(const std::string& path);
    // Builds every template file that a TemplateFile field read by this loader names (the editor checks
    // them all before it reloads). Throws LoadError.
    void LoadNamedFiles();
    // Builds the objects of a scene file in the scene; returns the new roots. Throws LoadError.
    std::vector<SceneObject*> LoadScene(const std::string& path);
    // Copies a loaded scene file's objects (or a single tree) into the scene; returns the new roots.
    std::vector<SceneObject*> InstantiateScene(const SceneObject& prototype);
    // Template files may also come from `folder` (the folder of a scene file given by path). Paths are
    // always relative to Resources::Root(); one leading outside the root and these folders is refused.
    void AllowFolder(const std::filesystem::path& folder);
    // The hidden, inactive object under which prototypes and copies in the making are kept.
    SceneObject& Container() const { return *_container; }

private:
    friend struct RefReader;
    SceneObject& Parse(const std::string& name, const nlohmann::json& json);
    SceneObject& Build(const nlohmann::json& node, SceneObject* parent, ReadContext& ctx, const std::string& at);
    // `isEntry`: the entry in a node's "components" (not an override of its fields).
    void ReadComponent(SceneObject& object, const nlohmann::json& c, ReadContext& ctx, const std::string& at,
                       bool isEntry);
    void ApplyOverrides(SceneObject& object, const nlohmann::json& overrides, ReadContext& ctx, const std::string& at);
    // Why `path` may not name a template file ("" if it may): it is absolute, leads outside the allowed
    // folders or names something other than a regular file.
    std::string PathProblem(const std::string& path) const;
    void Spend(size_t objects, ReadContext& ctx);
    // The root's name of a template file, read and checked as JSON but not built (throws LoadError).
    std::string TemplateName(const std::string& path);
    static void ReadPlacement(SceneObject& object, const nlohmann::json& node, ReadContext& ctx, const std::string& at);

    Scene& _scene;
    SceneObject* _container;
    std::map<std::string, Ref<SceneObject>> _loaded;
    std::vector<Ref<SceneObject>> _sceneFiles; // prototypes read from {"objects": [...]} files
    std::vector<std::string> _loading; // files being read, to refuse a template that includes itself
    std::vector<std::filesystem::path> _folders;
    std::vector<std::string> _named; // files named by TemplateFile fields, built when first asked for
    size_t _made = 0; // objects made by the current load
};

// Copies of objects: every registered component with its editor-set fields; references to objects and
// components inside the copied tree point into the copy. The copy wakes as soon as it is placed under an
// active parent (or at the scene's top).
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);
template <class T> T& Instantiate(const T& original, SceneObject* parent = nullptr) {
    SceneObject& copy = Instantiate(original.GetSceneObject(), parent);
    return *copy.GetComponent<T>();
}
template <class T>
T& Instantiate(const T& original, const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr) {
    SceneObject& copy = Instantiate(original.GetSceneObject(), position, rotation, parent);
    return *copy.GetComponent<T>();
}

// Copies the registered fields of one component onto another of the same type.
void CopyFields(const Component& source, Component& target, CopyContext& ctx);

} // namespace Engine
