/*
 * Reads, changes and saves single values of live scene objects as JSON. Set is the way in for new
 * edits: it reads the old value with Get, writes through Apply and records both values, while Undo
 * and Redo replay those records through the same Apply. The list of edited references is separate
 * from the undo history and tells SaveToFiles what to write, with the values read again at the
 * moment of saving. Picking is independent of all this: it tests a camera ray against world boxes
 * and returns the nearest object.
 */
#include "app/editor/Inspector.h"

#include <algorithm>
#include <limits>
#include <map>

#include "app/editor/JsonTextEdit.h"
#include "engine/data/FieldRegistry.h"
#include "engine/data/LoadError.h"
#include "engine/data/SettingsAsset.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AtomicFile.h"

namespace App {
namespace {

using nlohmann::json;

// Where the ray enters the box, or a negative number when it misses it.
float RayBox(const Engine::Ray& ray, const Engine::Vec3& min, const Engine::Vec3& max) {
    // Narrows the stretch of the ray that lies between the box's faces, one axis at a time. From z
    // = -5 looking along +z at a box from -1 to 1, the z axis gives 4 and 6, so the result is 4.
    // Starting near at 0 rejects boxes behind the origin and makes an origin inside the box return
    // 0.
    float near = 0.f, far = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to these two faces never crosses them, so it misses unless it starts
        // between them. This also keeps the division below away from zero.
        if (std::abs(ray.direction[a]) < 1e-8f) {
            if (ray.origin[a] < min[a] || ray.origin[a] > max[a]) return -1.f;
            continue;
        }
        float t0 = (min[a] - ray.origin[a]) / ray.direction[a],
              t1 = (max[a] - ray.origin[a]) / ray.direction[a];
        // A ray going in the negative direction meets the max face first.
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return -1.f;
    }
    return near;
}

// The world box round a renderer's shape: its size and offset in the object's space, turned and scaled.
void RendererBounds(const Engine::Renderer& r, Engine::Vec3& min, Engine::Vec3& max) {
    const Engine::Mat4 m = r.GetTransform().LocalToWorldMatrix();
    // Starts inside out, so the first corner sets both ends.
    min = Engine::Vec3(std::numeric_limits<float>::max());
    max = -min;
    // The three bits of the number choose the sign on each axis: corner 5 is +x, -y, +z. All eight
    // are transformed because after a turn any of them can be the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const Engine::Vec3 local =
            r.offset +
            r.size * 0.5f *
                Engine::Vec3(corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f, corner & 4 ? 1.f : -1.f);
        const Engine::Vec3 world(m * glm::vec4(local, 1.f));
        min = glm::min(min, world);
        max = glm::max(max, world);
    }
}

// Gives the registry's readers the context they otherwise get while loading a file, so that an
// edit passes through the same reading code. The owner and holder are filled in by Apply once a
// component is known.
Engine::ReadContext EditContext(const FieldRef& ref) {
    Engine::ReadContext ctx;
    ctx.file = "the inspector";
    ctx.field = ref.field;
    ctx.location = "/" + ref.field;
    ctx.loadSettings = [](const std::string& name, const std::type_info&) -> Engine::Object* {
        return Engine::Resources::Find(name);
    };
    return ctx;
}

// Escapes a key for use in a JSON pointer, where "/" separates steps and "~" starts an escape:
// "a/b~c" becomes "a~1b~0c". Going through character by character keeps a new "~" from being
// escaped again.
std::string Escaped(const std::string& key) {
    std::string out;
    for (char c : key)
        out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

} // namespace

Engine::SceneObject* Inspector::PickAt(const Engine::Vec2& screen) const {
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return nullptr;
    const Engine::Ray ray = camera->ScreenPointToRay(Engine::Vec3(screen, 0.f));
    Engine::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](const Engine::Component& c, const Engine::Vec3& min, const Engine::Vec3& max) {
        const float d = RayBox(ray, min, max);
        // Strictly nearer, so on a tie the first one found stays; colliders are looked at before
        // renderers.
        if (d >= 0.f && d < bestDistance) {
            bestDistance = d;
            best = &c.GetSceneObject();
        }
    };
    Engine::Vec3 min, max;
    for (const Engine::Collider* c : _scene.FindObjectsOfType<Engine::Collider>()) {
        if (c->IsTrigger()) continue; // areas on the floor would hide what stands in them
        c->Bounds(min, max);
        consider(*c, min, max);
    }
    for (const Engine::Renderer* r : _scene.FindObjectsOfType<Engine::Renderer>()) {
        RendererBounds(*r, min, max);
        consider(*r, min, max);
    }
    return best;
}

// A live component is looked up through the type registry; otherwise the name is taken as a
// placement key of the object. An unknown name gives null on both paths.
json Inspector::Get(const FieldRef& ref) {
    if (Engine::Component* c = ref.component.Get()) {
        const Engine::TypeInfo* info = Engine::Registry::Of(*c);
        const Engine::FieldInfo* f = info ? info->FindField(ref.field) : nullptr;
        return f ? f->write(info->cast(*c)) : json();
    }
    Engine::SceneObject* o = ref.object.Get();
    if (!o) return json();
    const Engine::Transform& t = o->GetTransform();
    if (ref.field == "position") return Engine::FieldType<Engine::Vec3>::Write(t.LocalPosition());
    if (ref.field == "rotation") return Engine::FieldType<Engine::Quat>::Write(t.LocalRotation());
    if (ref.field == "scale") return Engine::FieldType<Engine::Vec3>::Write(t.LocalScale());
    return json();
}

// Problems are thrown inside the try block and come out as false with the message in `error`, so
// callers have one way of failing to handle.
bool Inspector::Apply(const FieldRef& ref, const json& value, std::string& error) {
    Engine::ReadContext ctx = EditContext(ref);
    try {
        if (Engine::Component* c = ref.component.Get()) {
            const Engine::TypeInfo* info = Engine::Registry::Of(*c);
            const Engine::FieldInfo* f = info ? info->FindField(ref.field) : nullptr;
            if (!f) throw Engine::LoadError("there is no field '" + ref.field + "'");
            ctx.owner = info->name;
            ctx.holder = &c->GetSceneObject();
            // The cast gives the field's reader the object in the form its type was registered
            // with; owner and holder must be set by now.
            f->read(info->cast(*c), value, ctx);
            return true;
        }
        Engine::SceneObject* o = ref.object.Get();
        if (!o) throw Engine::LoadError("the object is gone");
        Engine::Transform& t = o->GetTransform();
        Engine::Vec3 v(0.f);
        Engine::Quat q = Engine::Math::Identity();
        if (ref.field == "rotation") {
            Engine::FieldType<Engine::Quat>::Read(q, value, ctx);
            t.SetLocalRotation(q);
        } else if (ref.field == "position" || ref.field == "scale") {
            Engine::FieldType<Engine::Vec3>::Read(v, value, ctx);
            ref.field == "position" ? t.SetLocalPosition(v) : t.SetLocalScale(v);
        } else {
            throw Engine::LoadError("'" + ref.field + "' is not a placement key");
        }
        return true;
    } catch (const std::exception& e) { // the loader's refusal, or a value of the wrong JSON type
        error = e.what();
        return false;
    }
}

bool Inspector::Set(const FieldRef& ref, const json& value, std::string& error, bool merge) {
    const json before = Get(ref);
    if (before.is_null()) {
        error = "the object is gone";
        return false;
    }
    if (!Apply(ref, value, error)) return false;
    // Read back instead of copying `value`, so redo restores what the field really holds after
    // reading.
    const json after = Get(ref);
    // A merge replaces only `after`. Dragging from 4 through 5 to 6 leaves one step with 4 before
    // and 6 after, so a single undo returns to 4.
    if (merge && !_undo.empty() && _undo.back().ref == ref)
        _undo.back().after = after;
    else
        _undo.push_back({ref, before, after});
    // A new edit starts a new branch, and the undone steps no longer follow from it.
    _redo.clear();
    if (std::find(_edited.begin(), _edited.end(), ref) == _edited.end()) _edited.push_back(ref);
    return true;
}

// Both directions share this: undo applies the old value and redo the new one. A step that no
// longer applies is dropped and the next one is tried, so one key press still changes something if
// any usable step is left.
bool Inspector::Move(std::vector<Edit>& from, std::vector<Edit>& to, bool undo) {
    std::string error;
    while (!from.empty()) {
        Edit e = std::move(from.back());
        from.pop_back();
        if (!e.ref.Alive() || !Apply(e.ref, undo ? e.before : e.after, error)) continue; // gone with a reload
        to.push_back(std::move(e));
        return true;
    }
    return false;
}

bool Inspector::Undo() {
    return Move(_undo, _redo, true);
}
bool Inspector::Redo() {
    return Move(_redo, _undo, false);
}

bool Inspector::SaveToFiles(std::string& message) {
    // The new values by file, each with the JSON pointer it goes to.
    std::map<std::string, std::vector<std::pair<std::string, json>>> byFile;
    // Grouping by file means each file is read once and written once, however many of its values
    // were edited.
    size_t skipped = 0;
    for (const FieldRef& ref : _edited) {
        const Engine::Component* c = ref.component.Get();
        const Engine::SceneObject* o = c ? &c->GetSceneObject() : ref.object.Get();
        const std::shared_ptr<const Engine::DataOrigin> origin = c   ? c->dataOrigin
                                                                 : o ? o->dataOrigin
                                                                     : nullptr;
        if (!o || !origin || origin->entry.file.empty()) {
            ++skipped; // gone, or made at run time: no file holds it
            continue;
        }
        // A field with a recorded place goes back there, which may be another file than the
        // entry's own. Without one, the pointer is built from the entry: "/objects/2" and "speed"
        // would give "/objects/2/speed".
        auto it = origin->fields.find(ref.field);
        const Engine::DataOrigin::Place place =
            it != origin->fields.end()
                ? it->second
                : Engine::DataOrigin::Place{origin->entry.file,
                                            origin->entry.pointer + "/" + Escaped(ref.field)};
        byFile[place.file].emplace_back(place.pointer, ShortFloats(Get(ref)));
    }
    size_t values = 0;
    std::string written;
    for (const auto& [file, changes] : byFile) {
        const std::filesystem::path path = Engine::Resources::Root() / file;
        try {
            std::string text = Engine::AtomicFile::Read(path);
            // All changes go into the text in memory first, so a value that cannot be placed
            // leaves this file unwritten.
            for (const auto& [pointer, value] : changes) {
                std::string error;
                if (!SetJsonValue(text, pointer, value, error)) throw std::runtime_error(file + ": " + error);
            }
            Engine::AtomicFile::Write(path, text);
        } catch (const std::exception& e) {
            message = std::string("Not saved: ") + e.what();
            // _edited is left as it is, so the next save tries these values again.
            return false;
        }
        values += changes.size();
        written += (written.empty() ? "" : ", ") + file;
    }
    // Reached only when every file was written.
    _edited.clear();
    message = values
                  ? "Saved " + std::to_string(values) + (values == 1 ? " value to " : " values to ") + written
                  : "Nothing to save";
    if (skipped) message += " (" + std::to_string(skipped) + " edits of objects no file holds were left out)";
    return true;
}

} // namespace App
