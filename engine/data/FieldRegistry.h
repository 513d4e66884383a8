#pragma once
// The one registry of editor-set fields. Every component, settings asset and plain record type registers
// its fields once (name, type, default from the class, inspector attributes); the data loader, cloning,
// object pooling and inspectors all read it.
//
//   struct Spinner : Engine::Component {
//       float speed = 90;
//       static void Reflect(Engine::Fields<Spinner>& f) { f.Field("speed", &Spinner::speed).Range(0, 360); }
//   };
//   Engine::Registry::Register<Spinner>("Spinner");
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

class Component;
class SceneObject;
class Scene;
struct ReadContext;
struct CopyContext;

// Inspector attributes of a field.
struct FieldAttributes {
    std::optional<float> rangeMin, rangeMax; // a slider / clamp range
    std::optional<double> minimum;           // data below it is refused (counts, limits, sizes)
    std::string header;                      // a heading shown above the field
    std::string group;                       // fields of one group are shown together
    bool multiline = false;
    bool readOnly = false;
    bool tag = false; // the text is a tag name
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    FieldAttributes attributes;
    std::function<void(void* object, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<void(void* target, const void* source, CopyContext& ctx)> copy;
    std::function<nlohmann::json(const void* object)> write;
};

// Reads one field from data, refusing numbers below its declared minimum (in lists too).
void ReadField(const FieldInfo& field, void* object, const nlohmann::json& value, ReadContext& ctx);

// An operation that data may bind to a scene event (a button's click, a slider's change).
struct OperationInfo {
    std::string name;
    // Null argument for operations without one.
    std::function<void(void* object, const nlohmann::json& argument)> invoke;
    // Whether data may bind `argument`: one that invoke can convert (operations without one ignore it).
    std::function<bool(const nlohmann::json& argument)> accepts = [](const nlohmann::json&) { return true; };
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component&(SceneObject&)> addComponent; // components
    std::function<std::unique_ptr<Object>()> create;        // settings assets
    std::function<void*(Object&)> cast;                      // Object -> the registered type
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view op) const;
};

template <class C> class Fields;

class Registry {
public:
    // Registers C under `name` with the fields its static Reflect declares (none without one).
    template <class C> static void Register(const std::string& name);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // The registered type of a live object (its most derived registered class).
    static const TypeInfo* Of(const Object& object);
    template <class R> static const std::vector<FieldInfo>& RecordFields();

private:
    static void Add(TypeInfo info);
    static std::map<std::string, TypeInfo, std::less<>>& ByName();
    static std::unordered_map<std::type_index, std::string>& ByType();
};

} // namespace Engine

#include "engine/data/FieldTypes.h"

namespace Engine {

template <class C> class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& fields, std::vector<OperationInfo>* operations = nullptr)
        : _fields(fields), _operations(operations) {}

    class Builder {
    public:
        explicit Builder(FieldInfo& f) : _f(f) {}
        Builder& Range(float min, float max) {
            _f.attributes.rangeMin = min;
            _f.attributes.rangeMax = max;
            return *this;
        }
        Builder& Min(double min) {
            _f.attributes.minimum = min;
            return *this;
        }
        Builder& Header(std::string text) { _f.attributes.header = std::move(text); return *this; }
        Builder& Group(std::string group) { _f.attributes.group = std::move(group); return *this; }
        Builder& Multiline() { _f.attributes.multiline = true; return *this; }
        Builder& ReadOnly() { _f.attributes.readOnly = true; return *this; }
        Builder& Tag() { _f.attributes.tag = true; return *this; }
        // Calls `changed` on the object after data, a copy or an inspector wrote the field, for a class
        // that must hear of changes to a field it exposes to the registry.
        template <class B>
        requires std::is_base_of_v<B, C> Builder& Changed(void (B::*changed)()) {
            _f.read = [read = std::move(_f.read), changed](void* o, const nlohmann::json& j,
                                                           ReadContext& ctx) {
                read(o, j, ctx);
                (static_cast<C*>(o)->*changed)();
            };
            _f.copy = [copy = std::move(_f.copy), changed](void* t, const void* s, CopyContext& ctx) {
                copy(t, s, ctx);
                (static_cast<C*>(t)->*changed)();
            };
            return *this;
        }

    private:
        FieldInfo& _f;
    };

    template <class B, class V>
        requires std::is_base_of_v<B, C>
    Builder Field(std::string name, V B::*member) {
        FieldInfo info;
        info.name = name;
        info.typeName = FieldType<V>::Name();
        info.read = [member, name](void* o, const nlohmann::json& j, ReadContext& ctx) {
            FieldType<V>::Read(static_cast<C*>(o)->*member, j, ctx);
        };
        info.copy = [member](void* t, const void* s, CopyContext& ctx) {
            FieldType<V>::Copy(static_cast<C*>(t)->*member, static_cast<const C*>(s)->*member, ctx);
        };
        info.write = [member](const void* o) { return FieldType<V>::Write(static_cast<const C*>(o)->*member); };
        // A derived class may register a field again; the last registration wins.
        std::erase_if(_fields, [&](const FieldInfo& f) { return f.name == name; });
        _fields.push_back(std::move(info));
        return Builder(_fields.back());
    }

    template <class B>
        requires std::is_base_of_v<B, C>
    void Operation(std::string name, void (B::*op)()) {
        if (!_operations) return;
        _operations->push_back({std::move(name), [op](void* o, const nlohmann::json&) { (static_cast<C*>(o)->*op)(); }});
    }
    template <class B, class A>
        requires std::is_base_of_v<B, C>
    void Operation(std::string name, void (B::*op)(A)) {
        if (!_operations) return;
        using V = std::remove_cvref_t<A>;
        OperationInfo info{std::move(name), [op](void* o, const nlohmann::json& arg) {
                               (static_cast<C*>(o)->*op)(arg.is_null() ? V{} : arg.get<V>());
                           }};
        info.accepts = [](const nlohmann::json& arg) {
            if (arg.is_null()) return true;
            try {
                (void)arg.get<V>();
                return true;
            } catch (const nlohmann::json::exception&) {
                return false;
            }
        };
        _operations->push_back(std::move(info));
    }

private:
    std::vector<FieldInfo>& _fields;
    std::vector<OperationInfo>* _operations;
};

template <class C> void Registry::Register(const std::string& name) {
    TypeInfo info;
    info.name = name;
    info.type = std::type_index(typeid(C));
    if constexpr (std::is_base_of_v<Component, C>) {
        if constexpr (!std::is_abstract_v<C>)
            info.addComponent = [](SceneObject& o) -> Component& { return o.AddComponent<C>(); };
    } else if constexpr (std::is_base_of_v<Object, C> && !std::is_abstract_v<C>) {
        info.create = [] { return std::unique_ptr<Object>(new C()); };
    }
    if constexpr (std::is_base_of_v<Object, C>) info.cast = [](Object& o) -> void* { return dynamic_cast<C*>(&o); };
    Fields<C> fields(info.fields, &info.operations);
    if constexpr (requires { C::Reflect(fields); }) C::Reflect(fields);
    Add(std::move(info));
}

template <class R> const std::vector<FieldInfo>& Registry::RecordFields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> f;
        Fields<R> builder(f);
        R::Reflect(builder);
        return f;
    }();
    return fields;
}

template <class T> template <class U> U* FieldType<Ref<T>>::GetComponentOf(SceneObject* o) {
    return o->GetComponent<U>();
}

template <class R>
void FieldType<R, std::enable_if_t<std::is_class_v<R> && requires(Fields<R>& f) { R::Reflect(f); } &&
                                   !std::is_base_of_v<Object, R>>>::Read(R& v, const nlohmann::json& j, ReadContext& c) {
    if (!j.is_object()) c.Fail("an object with the fields of " + Name(), j);
    const auto& fields = Registry::RecordFields<R>();
    const std::string base = c.location;
    for (const auto& [key, value] : j.items()) {
        const std::string& name = key; // clang 14 can't capture a structured binding
        auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == name; });
        c.location = base + "/" + key;
        if (it == fields.end()) c.Fail("a field of " + Name() + " (there is no field '" + key + "')");
        ReadField(*it, &v, value, c);
    }
    c.location = base;
}

template <class R>
void FieldType<R, std::enable_if_t<std::is_class_v<R> && requires(Fields<R>& f) { R::Reflect(f); } &&
                                   !std::is_base_of_v<Object, R>>>::Copy(R& t, const R& s, CopyContext& c) {
    for (const auto& f : Registry::RecordFields<R>()) f.copy(&t, &s, c);
}

template <class R>
nlohmann::json FieldType<R, std::enable_if_t<std::is_class_v<R> && requires(Fields<R>& f) { R::Reflect(f); } &&
                                             !std::is_base_of_v<Object, R>>>::Write(const R& v) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& f : Registry::RecordFields<R>()) o[f.name] = f.write(&v);
    return o;
}

} // namespace Engine
