/*
 * Turns JSON object trees into prototypes and copies prototypes into the scene. Load returns a
 * cached prototype or reads the file and passes it to Parse, where Build creates objects,
 * components, children and overrides recursively; a nested template goes back through Load.
 * References by path wait in the read context until the whole file is built. Prototypes and
 * unfinished copies sit under one inactive container, so nothing in them wakes early. Copying
 * takes two passes, objects and components first and field values second, and moving the copy out
 * of the container is the last stage that lets it run.
 */
#include "engine/data/Templates.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/DataFile.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/TemplateFile.h"

namespace Engine {

using nlohmann::json;

namespace {

// Counts `o` itself too: a root with two children, one of which has a child, gives 4. Spend needs
// this size before a copy is made.
size_t CountObjects(const SceneObject& o) {
    size_t n = 1;
    for (const auto& c : o.Children())
        n += CountObjects(*c);
    return n;
}

// Runs once the tree is complete, because copies of nested templates arrive with the flag cleared
// and must be marked again as part of this prototype.
void MarkPrototype(SceneObject& o) {
    o.SetFlags(o.Flags() | Prototype);
    for (const auto& c : o.Children())
        MarkPrototype(*c);
}

// Builds the object tree of `original` under `parent` without waking it; fills `ctx.map`.
SceneObject& CopyTree(const SceneObject& original, SceneObject& parent, CopyContext& ctx,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    SceneObject& copy = parent.GetScene().CreateObject(original.Name(), &parent);
    // Each original is mapped to its copy, so that field copying can redirect references inside
    // the tree to the new objects.
    ctx.map[&original] = &copy;
    copy.SetTag(original.Tag());
    copy.dataOrigin = original.dataOrigin;
    // Only the Prototype bit is dropped; the other flags carry over to the copy.
    copy.SetFlags(original.Flags() & ~static_cast<unsigned>(Prototype));
    copy.SetActive(original.ActiveSelf());
    Transform& t = copy.GetTransform();
    const Transform& o = original.GetTransform();
    t.SetLocalPosition(o.LocalPosition());
    t.SetLocalRotation(o.LocalRotation());
    t.SetLocalScale(o.LocalScale());
    for (const auto& c : original.Components()) {
        // A component already waiting to be destroyed is left out, as are such children below.
        if (c->DestroyRequested()) continue;
        const Component& component = *c;
        const TypeInfo* info = Registry::Of(component);
        if (!info || !info->addComponent) {
            // An unregistered type costs the copy this one component; the rest of the tree is
            // still copied.
            Log::Error("Component " + DemangledName(typeid(component)) + " on '" + original.Name() +
                       "' can't be copied: its type is not registered");
            continue;
        }
        Component& cc = info->addComponent(copy);
        cc.SetEnabled(c->Enabled());
        cc.dataOrigin = c->dataOrigin;
        ctx.map[c.get()] = &cc;
        // Fields are left for later, since they may refer to objects that this recursion has not
        // created yet.
        pairs.emplace_back(c.get(), &cc);
    }
    for (const auto& child : original.Children())
        if (!child->DestroyRequested()) CopyTree(*child, copy, ctx, pairs);
    return copy;
}

// A complete copy of `original`, still inactive under the holding object.
SceneObject& CopyInactive(const SceneObject& original, SceneObject& holding) {
    // Two passes are needed: if a component on the first child refers to the second child, that
    // child has no copy while the first is being made. After CopyTree the map is complete and the
    // order no longer matters.
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    SceneObject& copy = CopyTree(original, holding, ctx, pairs);
    for (auto& [source, target] : pairs)
        CopyFields(*source, *target, ctx);
    return copy;
}

} // namespace

// Does nothing when the source type is unregistered or the target is of another type. Both casts
// go through the same TypeInfo, so each field's copy function gets pointers to the type it was
// registered for.
void CopyFields(const Component& source, Component& target, CopyContext& ctx) {
    const TypeInfo* info = Registry::Of(source);
    if (!info || Registry::Of(target) != info) return;
    void* t = info->cast(target);
    const void* s = info->cast(const_cast<Component&>(source));
    for (const FieldInfo& f : info->fields)
        f.copy(t, s, ctx);
}

SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
    Scene& scene = original.GetScene();
    SceneObject& copy = CopyInactive(original, scene.System<Templates>().Container());
    // The local placement is saved and written back after SetParent, so the copy has the
    // original's local position and rotation under its new parent. A null parent puts it at the
    // top of the scene.
    const Vec3 p = copy.GetTransform().LocalPosition();
    const Quat r = copy.GetTransform().LocalRotation();
    copy.GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, false);
    copy.GetTransform().SetLocalPosition(p);
    copy.GetTransform().SetLocalRotation(r);
    return copy;
}

SceneObject& Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
    Scene& scene = original.GetScene();
    SceneObject& copy = CopyInactive(original, scene.System<Templates>().Container());
    // Place it before it wakes, so its Awake and OnEnable see the final placement.
    Transform* p = parent ? &parent->GetTransform() : nullptr;
    // `position` and `rotation` are in world space, while the transform stores local values. Under
    // an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) becomes (2, 0,
    // 0); a rotation equal to the parent's becomes the identity.
    const Vec3 localPos = p ? p->InverseTransformPoint(position) : position;
    const Quat localRot = p ? glm::inverse(p->Rotation()) * rotation : rotation;
    copy.GetTransform().SetLocalPosition(localPos);
    copy.GetTransform().SetLocalRotation(localRot);
    copy.GetTransform().SetParent(p, false);
    return copy;
}

// ---- loading ----

Templates::Templates(Scene& scene) : _scene(scene) {
    // The container must stay inactive: that is what keeps prototypes and unfinished copies
    // asleep. Its flags also keep it alive across scene loads, which the cached prototypes depend
    // on.
    _container = &scene.CreateObject("(templates)");
    _container->SetFlags(HideInHierarchy | DontSave | DontDestroyOnLoad | Prototype);
    _container->SetActive(false);
}

SceneObject& Templates::Load(const std::string& path) {
    auto it = _loaded.find(path);
    // The cache holds a Ref, which tests false once the prototype is destroyed; the file is then
    // read again.
    if (it != _loaded.end() && it->second) return *it->second;
    if (const std::string problem = PathProblem(path); !problem.empty())
        throw LoadError(path + ": expected " + problem);
    return LoadFromText(path, ReadDataFile(Resources::Root() / path, path));
}

// Gets the name without building anything: from the prototype if there is one, otherwise from the
// root of the JSON. A file with an "objects" key is refused here, as it holds a list of objects
// and not one tree. A missing or non-string name gives "".
std::string Templates::TemplateName(const std::string& path) {
    if (auto it = _loaded.find(path); it != _loaded.end() && it->second) return it->second->Name();
    const json j = ParseDataRoot(path, ReadDataFile(Resources::Root() / path, path));
    if (!j.is_object() || j.contains("objects"))
        throw LoadError(path + ": expected an object (one object tree), got " + Excerpt(j, 40));
    const auto name = j.find("name");
    return name != j.end() && name->is_string() ? name->get<std::string>() : "";
}

// The loop uses an index and copies each string because Load can append to `_named` through
// checkTemplate. Growth could invalidate an iterator or a reference into the vector, and the size
// is read anew so that added names are loaded too.
void Templates::LoadNamedFiles() {
    // A built file may name more.
    for (size_t i = 0; i < _named.size(); ++i)
        Load(std::string(_named[i]));
}

// Makes the same value as reading a field would, but does not add the path to the list that
// LoadNamedFiles builds.
TemplateFile Templates::File(const std::string& path) {
    if (const std::string problem = PathProblem(path); !problem.empty())
        throw LoadError(path + ": expected " + problem);
    TemplateFile file;
    file._path = path;
    file._name = TemplateName(path);
    return file;
}

SceneObject& TemplateFile::Load(Scene& scene) const {
    return scene.System<Templates>().Load(_path);
}

void FieldType<TemplateFile>::Read(TemplateFile& v, const json& j, ReadContext& c) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!(j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()))
        c.Fail("{\"template\": \"file.json\"} or null", j);
    // The callback is set by Parse but not by the settings reader, so a settings asset with such a
    // field can give it only null.
    if (!c.checkTemplate) c.Fail("no template file here (only scene and template files name them)");
    v._path = j["template"].get<std::string>();
    v._name = c.checkTemplate(v._path);
}

// Adds to the places PathProblem accepts besides the root. Paths in data must still be relative to
// the root, such as "../shared/crate.json" for a folder next to it.
void Templates::AllowFolder(const std::filesystem::path& folder) {
    _folders.push_back(folder);
}

// Returns "" when the path is acceptable, otherwise words that follow "expected " in the caller's
// message.
std::string Templates::PathProblem(const std::string& path) const {
    namespace fs = std::filesystem;
    const fs::path p(path);
    if (p.empty() || p.is_absolute()) return "a path relative to the assets folder, got \"" + path + "\"";
    // Links are followed before the check, so none leads out either.
    const fs::path full = Resources::Root() / p;
    bool inside = IsWithin(full, Resources::Root());
    for (const auto& folder : _folders)
        inside = inside || IsWithin(full, folder);
    if (!inside) return "a path inside the assets folder, got \"" + path + "\"";
    std::error_code ec;
    // A path that does not exist passes here and is left to the read; a folder is refused.
    if (fs::exists(full, ec) && !fs::is_regular_file(full, ec))
        return "the path of a template file, got \"" + path + "\", which is not a regular file";
    return "";
}

// Called before the objects are created, so an excessive load stops before making them. Small
// files can grow fast: if each holds a root and two copies of the file before it, the trees have
// 1, 3, 7 objects, and 2047 after ten such steps.
void Templates::Spend(size_t objects, ReadContext& ctx) {
    _made += objects;
    if (_made > kMaxLoadObjects)
        ctx.Fail("at most " + std::to_string(kMaxLoadObjects) +
                 " objects made by one load (templates nest too often)");
}

SceneObject& Templates::LoadFromText(const std::string& name, const std::string& text) {
    SceneObject& root = Parse(name, ParseData(name, text));
    // Recorded only after Parse has returned, so a file that fails leaves no new entry. An
    // existing entry of the same name is replaced.
    _loaded[name] = Ref<SceneObject>(&root);
    return root;
}

SceneObject& Templates::Parse(const std::string& name, const json& j) {
    // `_loading` is the stack of files being built. If a.json includes b.json and that includes
    // a.json, the stack is [a, b] when a.json comes up again. The cache can't catch this, because
    // a.json is not in it until it is finished.
    if (std::find(_loading.begin(), _loading.end(), name) != _loading.end())
        throw LoadError(name + ": the template includes itself");
    // Only the outermost load resets the count; nested templates spend from the same budget.
    if (_loading.empty()) _made = 0;
    _loading.push_back(name);
    ReadContext ctx;
    ctx.file = name;
    // The callbacks refer to this call's `ctx`, so they must not outlive it. A nested load makes
    // its own context, which keeps its error locations, file root and pending references separate.
    ctx.loadTemplate = [this, &ctx](const std::string& path) {
        if (const std::string problem = PathProblem(path); !problem.empty()) ctx.Fail(problem);
        return &Load(path);
    };
    // Checks the file and notes its path for LoadNamedFiles, but leaves the building for later.
    ctx.checkTemplate = [this, &ctx](const std::string& path) {
        if (const std::string problem = PathProblem(path); !problem.empty()) ctx.Fail(problem);
        _named.push_back(path);
        return TemplateName(path);
    };
    ctx.loadSettings = [](const std::string& asset, const std::type_info&) -> Object* {
        return Resources::Find(asset);
    };
    SceneObject* root = nullptr;
    try {
        if (!j.is_object()) {
            ctx.location = "";
            ctx.Fail("an object (one object tree)", j);
        }
        if (j.contains("objects")) {
            // A scene file: its objects sit under one prototype root.
            const json& objects = j["objects"];
            if (!objects.is_array()) {
                ctx.location = "/objects";
                ctx.Fail("an array of objects", objects);
            }
            root = &_scene.CreateObject(name, _container);
            // Set before the first Build, which would otherwise take the first object as the root.
            // Paths such as "/Managers" then start from the object that holds all of the scene's
            // objects.
            ctx.fileRoot = root;
            _sceneFiles.emplace_back(root);
            for (size_t i = 0; i < objects.size(); ++i)
                Build(objects[i], root, ctx, "/objects/" + std::to_string(i));
        } else {
            // If Build throws, `root` is still null; the handler then finds the partial tree
            // through `ctx.fileRoot`, which Build sets as soon as its first object exists.
            root = &Build(j, _container, ctx, "");
        }
        // By now every object of the file exists, so a reference may name one that comes later in
        // the file. This stays inside the try so that a bad reference also removes the tree.
        for (auto& resolve : ctx.deferred)
            resolve();
    } catch (...) {
        // Without this, a later attempt to load the same file would be taken for a template that
        // includes itself.
        _loading.pop_back();
        // Nothing half-loaded stays (templates it included were complete and stay loaded).
        if (SceneObject* made = root ? root : ctx.fileRoot) _scene.DestroyImmediate(*made);
        throw;
    }
    _loading.pop_back();
    MarkPrototype(*root);
    return *root;
}

// Serves both object nodes and overrides. A key that is absent changes nothing, so an object
// copied from a template keeps that template's value.
void Templates::ReadPlacement(SceneObject& o, const json& node, ReadContext& ctx, const std::string& at) {
    // A copied object shares its DataOrigin with the prototype. The record is therefore duplicated
    // and the duplicate changed, or the prototype would claim values from this file.
    auto origin = std::make_shared<DataOrigin>(o.dataOrigin ? *o.dataOrigin : DataOrigin{});
    // Each key present is read as a field of type V and handed to `apply`.
    auto read = [&]<class V>(const char* key, V value, auto apply) {
        if (!node.contains(key)) return;
        origin->fields[key] = {ctx.file, at + "/" + key};
        ctx.location = at + "/" + key;
        ctx.field = key;
        FieldType<V>::Read(value, node[key], ctx);
        apply(std::move(value));
    };
    Transform& t = o.GetTransform();
    read("position", Vec3(0.f), [&](Vec3 v) { t.SetLocalPosition(v); });
    read("rotation", Math::Identity(), [&](Quat q) { t.SetLocalRotation(q); });
    read("scale", Vec3(1.f), [&](Vec3 v) { t.SetLocalScale(v); });
    read("name", std::string(), [&](std::string v) { o.SetName(std::move(v)); });
    read("tag", std::string(), [&](std::string v) { o.SetTag(std::move(v)); });
    read("active", true, [&](bool v) { o.SetActive(v); });
    read("dontDestroyOnLoad", false, [&](bool v) {
        o.SetFlags(v ? o.Flags() | DontDestroyOnLoad : o.Flags() & ~static_cast<unsigned>(DontDestroyOnLoad));
    });
    // Cleared so that later errors about this object do not name the last placement key.
    ctx.field = "";
    o.dataOrigin = std::move(origin);
}

// Builds one node and everything below it, and returns the new object. `parent` must be inside the
// inactive container. The order is fixed: create or copy, place, add components, add children,
// then apply overrides.
SceneObject& Templates::Build(const json& node, SceneObject* parent, ReadContext& ctx,
                              const std::string& at) {
    ctx.owner = "object";
    ctx.field = "";
    ctx.location = at;
    if (!node.is_object()) ctx.Fail("an object", node);
    static const char* kKeys[] = {"name",       "tag",      "active",           "position",
                                  "rotation",   "scale",    "children",         "template",
                                  "components", "override", "dontDestroyOnLoad"};
    // Keys are checked before the object is created, so a misspelt key is an error and not a
    // setting that is silently ignored.
    for (const auto& [key, value] : node.items()) {
        const std::string& name = key; // clang 14 can't capture a structured binding
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return name == k; }) ==
            std::end(kKeys)) {
            ctx.location = at + "/" + EscapeKey(key);
            ctx.Fail("one of name, tag, active, position, rotation, scale, dontDestroyOnLoad, components, "
                     "children, "
                     "template, override (there is no key '" +
                     key + "')");
        }
        (void)value;
    }

    SceneObject* object;
    if (node.contains("template")) {
        ctx.location = at + "/template";
        ctx.field = "template";
        if (!node["template"].is_string()) ctx.Fail("the path of a template file", node["template"]);
        SceneObject& proto = *ctx.loadTemplate(node["template"].get<std::string>());
        ctx.location = at + "/template";
        ctx.field = "template";
        // The copy is charged at its full size, even when the prototype came from the cache and
        // cost nothing to load.
        Spend(CountObjects(proto), ctx);
        object = &CopyInactive(proto, *parent);
        object->SetFlags(object->Flags() & ~static_cast<unsigned>(Prototype));
    } else {
        Spend(1, ctx);
        object = &_scene.CreateObject("GameObject", parent);
    }
    // Holds for the first object only, the root of a file with one tree. Paths starting with "/"
    // begin there.
    if (!ctx.fileRoot) ctx.fileRoot = object;
    // The node places the object, also when it copies a template.
    auto origin = std::make_shared<DataOrigin>(object->dataOrigin ? *object->dataOrigin : DataOrigin{});
    origin->entry = {ctx.file, at};
    object->dataOrigin = std::move(origin);
    ReadPlacement(*object, node, ctx, at);

    // These components are added to those a template brought. An entry of a type the template
    // already has makes a second component; changing the existing one takes an override.
    if (node.contains("components")) {
        const json& list = node["components"];
        ctx.location = at + "/components";
        if (!list.is_array()) ctx.Fail("an array of components", list);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string cat = at + "/components/" + std::to_string(i);
            ctx.location = cat;
            ctx.field = "";
            ctx.owner = "object";
            if (!list[i].is_object() || !list[i].contains("type") || !list[i]["type"].is_string())
                ctx.Fail("a component: an object with a \"type\"", list[i]);
            const TypeInfo* info = Registry::Find(list[i]["type"].get<std::string>());
            if (!info || !info->addComponent)
                ctx.Fail("a registered component type, got \"" + list[i]["type"].get<std::string>() + "\"");
            Component& c = info->addComponent(*object);
            ReadComponent(*object, list[i], ctx, cat, true);
            (void)c;
        }
    }
    if (node.contains("children")) {
        const json& list = node["children"];
        ctx.location = at + "/children";
        if (!list.is_array()) ctx.Fail("an array of objects", list);
        for (size_t i = 0; i < list.size(); ++i)
            Build(list[i], object, ctx, at + "/children/" + std::to_string(i));
    }
    // Applied last, so the paths can reach children and components from the template as well as
    // those this node has just added.
    if (node.contains("override")) ApplyOverrides(*object, node["override"], ctx, at + "/override");
    return *object;
}

// Reads the fields of a component entry onto the last component of its type on `object`.
void Templates::ReadComponent(SceneObject& object, const json& entry, ReadContext& ctx, const std::string& at,
                              bool isEntry) {
    const TypeInfo* info = Registry::Find(entry["type"].get<std::string>());
    Component* target = nullptr;
    // Searched from the back, so that an entry just added is found even when the template brought
    // others of its type. The callers make sure that one exists; `target` is used below without a
    // null test.
    for (auto it = object.Components().rbegin(); it != object.Components().rend(); ++it)
        if (Registry::Of(**it) == info) {
            target = it->get();
            break;
        }
    void* fields = info->cast(*target);
    auto origin = std::make_shared<DataOrigin>(target->dataOrigin ? *target->dataOrigin : DataOrigin{});
    // An override records where single fields came from, but the component still counts as defined
    // by its original entry.
    if (isEntry) origin->entry = {ctx.file, at};
    for (const auto& [key, value] : entry.items())
        if (key != "type") origin->fields[key] = {ctx.file, at + "/" + EscapeKey(key)};
    target->dataOrigin = std::move(origin);
    for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        ctx.location = at + "/" + EscapeKey(key);
        ctx.field = key;
        ctx.owner = info->name;
        // A relative reference in a field starts from the object that holds the component.
        ctx.holder = &object;
        // "enabled" belongs to the component itself, so it is handled before the look-up among
        // registered fields.
        if (key == "enabled") {
            bool v = true;
            FieldType<bool>::Read(v, value, ctx);
            target->SetEnabled(v);
            continue;
        }
        const FieldInfo* f = info->FindField(key);
        if (!f) ctx.Fail("a field of " + info->name + " (there is no field '" + key + "')");
        ReadField(*f, fields, value, ctx);
    }
}

void Templates::ApplyOverrides(SceneObject& object, const json& overrides, ReadContext& ctx,
                               const std::string& at) {
    ctx.location = at;
    ctx.field = "override";
    if (!overrides.is_object()) ctx.Fail("an object of paths", overrides);
    for (const auto& [path, changes] : overrides.items()) {
        const std::string pat = at + "/" + EscapeKey(path);
        ctx.location = pat;
        // Paths start at the object that has the override: "" is that object and "Body/Wheel" a
        // grandchild. The names are those the objects have now, so an earlier override that
        // renames an object affects later paths.
        SceneObject* target = ctx.ResolvePath(&object, path);
        if (!target) ctx.Fail("a path to an object inside the template, got \"" + path + "\"");
        if (!changes.is_object()) ctx.Fail("an object of changes", changes);
        ReadPlacement(*target, changes, ctx, pat);
        for (const auto& [key, fields] : changes.items()) {
            // ReadPlacement has already dealt with these keys; the others must be component types.
            if (key == "position" || key == "rotation" || key == "scale" || key == "name" || key == "tag" ||
                key == "active" || key == "dontDestroyOnLoad")
                continue;
            ctx.location = pat + "/" + EscapeKey(key);
            const TypeInfo* info = Registry::Find(key);
            if (!info) ctx.Fail("a placement key or a component type, got \"" + key + "\"");
            // ReadComponent relies on a component of this type being there, so its absence has to
            // be reported first.
            bool has = false;
            for (const auto& c : target->Components())
                has = has || Registry::Of(*c) == info;
            if (!has) ctx.Fail("a component that '" + target->Name() + "' has, got \"" + key + "\"");
            if (!fields.is_object()) ctx.Fail("an object of fields", fields);
            // ReadComponent takes the type from the entry itself, whereas an override has it as
            // the key. A copy is completed with "type" because the parsed data is const.
            json entry = fields;
            entry["type"] = key;
            ReadComponent(*target, entry, ctx, pat + "/" + EscapeKey(key), false);
        }
    }
}

std::vector<SceneObject*> Templates::LoadScene(const std::string& path) {
    return InstantiateScene(Load(path));
}

// Returns the new top-level objects in file order. The root that Parse made to hold a scene file's
// objects is not copied itself.
std::vector<SceneObject*> Templates::InstantiateScene(const SceneObject& proto) {
    std::vector<SceneObject*> roots;
    const bool sceneFile =
        std::any_of(_sceneFiles.begin(), _sceneFiles.end(), [&](const auto& r) { return r == &proto; });
    // A file with one tree, or any other object, is instantiated as it is and gives a single root.
    if (!sceneFile) {
        roots.push_back(&Instantiate(proto));
        return roots;
    }
    // The objects are copied in one pass, so references from one root to another point into the copies;
    // then each is placed at the scene's top, where it wakes.
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<const SceneObject*> objects;
    for (const auto& c : proto.Children())
        objects.push_back(c.get());
    for (const SceneObject* o : objects)
        roots.push_back(&CopyTree(*o, *_container, ctx, pairs));
    // Done for all roots before the first leaves the container, so an object that wakes early
    // finds the others with their fields filled in.
    for (auto& [source, target] : pairs)
        CopyFields(*source, *target, ctx);
    for (SceneObject* root : roots) {
        const Vec3 p = root->GetTransform().LocalPosition();
        const Quat r = root->GetTransform().LocalRotation();
        root->GetTransform().SetParent(nullptr, false);
        root->GetTransform().SetLocalPosition(p);
        root->GetTransform().SetLocalRotation(r);
    }
    return roots;
}

// ---- reading values ----

void ReadContext::Fail(const std::string& expected, const json& got) const {
    Raise("expected " + expected + ", got " + Excerpt(got));
}

void ReadContext::Fail(const std::string& expected) const {
    Raise("expected " + expected);
}

// Puts the place before the message. A bad "speed" on a Mover in a.json reads "a.json:
// /components/0/speed: field 'speed' of Mover: expected ...". The owner "object" is left out, and
// an empty location is shown as "/".
void ReadContext::Raise(const std::string& message) const {
    std::string where = file + ": " + (location.empty() ? "/" : location) + ": ";
    if (!field.empty())
        where += "field '" + field + "'" + (owner.empty() || owner == "object" ? "" : " of " + owner) + ": ";
    throw LoadError(where + message);
}

// Follows a path by object names and returns null when a step fails or `from` is null.
// "Body/Wheel" starts at `from`, "/Body/Wheel" at the file's root, and "" gives `from` itself.
SceneObject* ReadContext::ResolvePath(SceneObject* from, const std::string& path) const {
    SceneObject* at = from;
    std::string_view rest = path;
    if (!rest.empty() && rest[0] == '/') {
        at = fileRoot;
        rest.remove_prefix(1);
    }
    while (at && !rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Doubled and trailing slashes are harmless: "a//b/" means the same as "a/b".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A path never climbs out of its own file.
            at = at == fileRoot ? nullptr : at->Parent();
            continue;
        }
        SceneObject* next = nullptr;
        // Among children with the same name, the first is taken.
        for (const auto& c : at->Children())
            if (c->Name() == part) {
                next = c.get();
                break;
            }
        at = next;
    }
    return at;
}

void FieldType<Quat>::Read(Quat& v, const json& j, ReadContext& c) {
    if (j.is_array() && j.size() == 4) {
        float f[4];
        ReadFloats<4>(f, j, c, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
        // The data has w last but the glm constructor takes it first: [0, 0, 0, 1] is the
        // identity. Normalising lets hand-written values be slightly off unit length.
        v = glm::normalize(Quat(f[3], f[0], f[1], f[2]));
        return;
    }
    Vec3 e;
    ReadFloats<3>(&e.x, j, c, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    v = Math::Euler(e);
}

void FieldType<Color>::Read(Color& v, const json& j, ReadContext& c) {
    if (j.is_string()) {
        if (auto parsed = Math::ParseHtmlColor(j.get<std::string>())) {
            v = *parsed;
            return;
        }
        c.Fail("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", j);
    }
    // Three numbers mean an opaque colour: [1, 0, 0] gets an alpha of 1.
    if (j.is_array() && j.size() == 3) {
        ReadFloats<3>(&v.r, j, c, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
        v.a = 1.f;
        return;
    }
    ReadFloats<4>(&v.r, j, c, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

namespace {
// The object a reference names; null for JSON null. Resolution of "ref" waits for the whole file.
void ReadObjectRef(const json& j, ReadContext& c, const std::function<bool(SceneObject*)>& assign,
                   const std::string& expected) {
    // The result of `assign` is ignored, so null is accepted whatever component the field asks
    // for.
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
        // A template is loaded at once and is complete on return, so unlike a path it need not
        // wait.
        SceneObject* proto = c.loadTemplate(j["template"].get<std::string>());
        if (!assign(proto)) c.Fail(expected + " in the template", j);
        return;
    }
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        // Keep what the message needs; the context moves on before the reference resolves.
        ReadContext where;
        where.file = c.file;
        where.location = c.location;
        where.field = c.field;
        where.owner = c.owner;
        where.fileRoot = c.fileRoot;
        // Taken now because the context's holder will have moved on to other objects by the time
        // the reference resolves.
        SceneObject* holder = c.holder;
        const std::string path = j["ref"].get<std::string>();
        c.deferred.push_back([where, holder, path, assign, expected, j] {
            SceneObject* target = where.ResolvePath(holder, path);
            if (!target) where.Fail("a path to an object inside the file, got \"" + path + "\"");
            if (!assign(target)) where.Fail(expected + " at \"" + path + "\"", j);
        });
        return;
    }
    c.Fail("{\"ref\": \"path\"}, {\"template\": \"file.json\"} or null", j);
}
} // namespace

void RefReader::ReadObject(Ref<SceneObject>& v, const json& j, ReadContext& c) {
    // The address is kept until the deferred references resolve, so the Ref must not move before
    // then; a container holding it may not reallocate in between.
    Ref<SceneObject>* slot = &v;
    ReadObjectRef(
        j, c,
        [slot](SceneObject* o) {
            *slot = Ref<SceneObject>(o);
            return true;
        },
        "an object");
}

void RefReader::ReadComponent(const json& j, ReadContext& c, std::function<bool(SceneObject*)> assign,
                              const std::string& typeName) {
    // Cuts the type out of a name of the form "Ref<...>": "Ref<Mover>" has 10 characters, so 5 are
    // taken from position 4, giving "Mover".
    ReadObjectRef(j, c, assign, "an object with a " + typeName.substr(4, typeName.size() - 5) + " component");
}

// Returns null for JSON null; an unknown name or an asset of the wrong type throws.
Object* RefReader::ReadSettings(const json& j, ReadContext& c, const std::type_info& type) {
    if (j.is_null()) return nullptr;
    if (!(j.is_object() && j.size() == 1 && j.contains("settings") && j["settings"].is_string()))
        c.Fail("{\"settings\": \"AssetName\"} or null", j);
    const std::string name = j["settings"].get<std::string>();
    Object* asset = c.loadSettings(name, type);
    if (!asset) c.Fail("the name of a settings asset, got \"" + name + "\"");
    const TypeInfo* info = Registry::Find(std::type_index(type));
    // A null cast means the asset is of another type. If `type` is not registered, the asset is
    // returned without this check.
    if (info && !info->cast(*asset))
        c.Fail("a settings asset of type " + info->name + ", got \"" + name + "\" of another type");
    return asset;
}

// A component is written as the name of its object. The name is not a full path, so two objects
// with the same name are written alike; null and other kinds of object give JSON null.
json RefReader::WriteName(const Object* o) {
    if (!o) return nullptr;
    if (auto* so = dynamic_cast<const SceneObject*>(o)) return json{{"ref", so->Name()}};
    if (auto* c = dynamic_cast<const Component*>(o)) return json{{"ref", c->GetSceneObject().Name()}};
    if (auto* a = dynamic_cast<const SettingsAsset*>(o)) return json{{"settings", a->name}};
    return nullptr;
}

} // namespace Engine
