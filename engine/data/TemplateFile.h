#pragma once
// A template file named in data, {"template": "levels/level3.json"}, whose objects are built only when
// first asked for: a list of large templates (the levels) costs nothing to hold until one is played.
// When the field is read, the file is read and checked as JSON (its size, depth and keys, like every data
// file) and must hold one object tree, so a broken file is refused at once, with the file's name; what
// its components say is checked when it is built.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/FieldTypes.h"

namespace Engine {

class Scene;

class TemplateFile {
public:
    TemplateFile() = default;
    const std::string& Path() const { return _path; }
    // The name of the file's root object ("" when it gives none).
    const std::string& Name() const { return _name; }
    explicit operator bool() const { return !_path.empty(); }
    // The prototype, built by the scene's templates on the first call (throws LoadError).
    SceneObject& Load(Scene& scene) const;

private:
    friend struct FieldType<TemplateFile>;
    friend class Templates;
    std::string _path;
    std::string _name;
};

template <> struct FieldType<TemplateFile> {
    static std::string Name() { return "TemplateFile"; }
    static void Read(TemplateFile& v, const nlohmann::json& j, ReadContext& c);
    static void Copy(TemplateFile& t, const TemplateFile& s, CopyContext&) { t = s; }
    // Written as a reference to the template's root by name, as the list of built templates it stands
    // for was written, so the state checks of recordings made before it compare equal.
    static nlohmann::json Write(const TemplateFile& v) {
        return v ? nlohmann::json{{"ref", v.Name()}} : nlohmann::json();
    }
};

} // namespace Engine
