#pragma once
// How each kind of field value is read from JSON, copied when an object is cloned, and written back.
//   bool, integers, floats, strings, enums (integer, or by name where names are registered; an enumeration
//       with a FieldType of its own, such as the tweens' Ease, reads as that one says)
//   Vec2/Vec3/Vec4 [x, y, z], Quat [euler x, y, z] or [x, y, z, w], Color "#RRGGBB(AA)" or [r, g, b(, a)]
//   Ref<SceneObject> / Ref<Component type>: {"ref": "Child/Path"} inside the file (relative to the object
//       holding the field; ".." goes up, a leading "/" starts at the file's root), {"template": "file.json"},
//       or null
//   Ref<settings asset type>: {"settings": "AssetName"} or null
//   std::vector of any of these: a JSON array;  records with a static Reflect: a JSON object
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/LoadError.h"

namespace Engine {

class SceneObject;
class Component;
class SettingsAsset;

struct ReadContext {
    std::string file;
    std::string location; // JSON pointer of the value being read
    std::string field;
    std::string owner; // type of the component or asset that has the field
    SceneObject* holder = nullptr;
    SceneObject* fileRoot = nullptr;
    // Reference resolutions wait until the whole file is built.
    std::vector<std::function<void()>> deferred;
    std::function<SceneObject*(const std::string& path)> loadTemplate;
    // Checks a template file without building it (see TemplateFile) and returns its root's name.
    std::function<std::string(const std::string& path)> checkTemplate;
    std::function<Object*(const std::string& name, const std::type_info& type)> loadSettings;

    // Throw a LoadError naming the file, the location and the field: "expected <expected>, got <got>".
    [[noreturn]] void Fail(const std::string& expected, const nlohmann::json& got) const;
    [[noreturn]] void Fail(const std::string& expected) const;
    [[noreturn]] void Raise(const std::string& message) const;
    SceneObject* ResolvePath(SceneObject* from, const std::string& path) const;
};

struct CopyContext {
    std::unordered_map<const Object*, Object*> map; // source object or component -> its copy
    template <class T> Ref<T> Remap(const Ref<T>& ref) const {
        T* t = ref.Get();
        if (!t) return {};
        auto it = map.find(static_cast<const Object*>(t));
        return it == map.end() ? ref : Ref<T>(dynamic_cast<T*>(it->second));
    }
};

// Names for an enumeration; specialise to let data write enum values by name.
template <class E> struct EnumNames {
    static constexpr bool defined = false;
};

template <class V, class = void> struct FieldType;

template <> struct FieldType<bool> {
    static std::string Name() { return "bool"; }
    static void Read(bool& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_boolean()) c.Fail("true or false", j);
        v = j.get<bool>();
    }
    static void Copy(bool& t, const bool& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const bool& v) { return v; }
};

// Whether `j` is an integer that V holds exactly.
template <class V> bool FitsInteger(const nlohmann::json& j) {
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<V>::max());
    if (!j.is_number_integer()) return false;
    const int64_t i = j.get<int64_t>();
    if constexpr (std::is_signed_v<V>)
        return i >= static_cast<int64_t>(std::numeric_limits<V>::min()) && i <= static_cast<int64_t>(std::numeric_limits<V>::max());
    else
        return i >= 0 && static_cast<uint64_t>(i) <= static_cast<uint64_t>(std::numeric_limits<V>::max());
}

// Whether `j` is a number that V holds (a float refuses what would become infinite).
template <class V> bool FitsNumber(const nlohmann::json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && std::abs(d) <= static_cast<double>(std::numeric_limits<V>::max());
}

template <class V> struct FieldType<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static std::string Name() { return "int"; }
    static void Read(V& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_number_integer()) c.Fail("an integer", j);
        if (!FitsInteger<V>(j))
            c.Fail("an integer from " + std::to_string(std::numeric_limits<V>::min()) + " to " +
                       std::to_string(std::numeric_limits<V>::max()),
                   j);
        v = j.get<V>();
    }
    static void Copy(V& t, const V& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const V& v) { return v; }
};

template <class V> struct FieldType<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static std::string Name() { return "float"; }
    static void Read(V& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_number()) c.Fail("a number", j);
        if (!FitsNumber<V>(j)) c.Fail("a number within the range of a " + std::string(sizeof(V) == 4 ? "float" : "double"), j);
        v = j.get<V>();
    }
    static void Copy(V& t, const V& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const V& v) { return v; }
};

template <> struct FieldType<std::string> {
    static std::string Name() { return "string"; }
    static void Read(std::string& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_string()) c.Fail("a string", j);
        v = j.get<std::string>();
    }
    static void Copy(std::string& t, const std::string& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const std::string& v) { return v; }
};

template <class E> struct FieldType<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Name() { return "enum"; }
    static void Read(E& v, const nlohmann::json& j, ReadContext& c) {
        static_assert(EnumNames<E>::defined, "an enumeration set from data declares its values in EnumNames");
        if (j.is_number_integer()) {
            for (const auto& [name, value] : EnumNames<E>::names)
                if (FitsInteger<int64_t>(j) && j.get<int64_t>() == static_cast<int64_t>(value)) {
                    v = value;
                    return;
                }
            c.Fail("one of the values of the enumeration (" + Declared() + ")", j);
        }
        if (j.is_string())
            for (const auto& [name, value] : EnumNames<E>::names)
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
        c.Fail("one of the values of the enumeration (" + Declared() + ")", j);
    }
    static std::string Declared() {
        std::string list;
        for (const auto& [name, value] : EnumNames<E>::names)
            list += (list.empty() ? "" : ", ") + std::string(name) + " = " + std::to_string(static_cast<int64_t>(value));
        return list;
    }
    static void Copy(E& t, const E& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const E& v) { return static_cast<int>(v); }
};

template <int N> inline void ReadFloats(float* out, const nlohmann::json& j, ReadContext& c, const char* expected) {
    if (!j.is_array() || j.size() != N) c.Fail(expected, j);
    for (int i = 0; i < N; ++i) {
        if (!FitsNumber<float>(j[static_cast<size_t>(i)])) c.Fail(expected, j);
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
}

template <> struct FieldType<Vec2> {
    static std::string Name() { return "Vector2"; }
    static void Read(Vec2& v, const nlohmann::json& j, ReadContext& c) { ReadFloats<2>(&v.x, j, c, "[x, y]"); }
    static void Copy(Vec2& t, const Vec2& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const Vec2& v) { return {v.x, v.y}; }
};

template <> struct FieldType<Vec3> {
    static std::string Name() { return "Vector3"; }
    static void Read(Vec3& v, const nlohmann::json& j, ReadContext& c) { ReadFloats<3>(&v.x, j, c, "[x, y, z]"); }
    static void Copy(Vec3& t, const Vec3& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const Vec3& v) { return {v.x, v.y, v.z}; }
};

template <> struct FieldType<Vec4> {
    static std::string Name() { return "Vector4"; }
    static void Read(Vec4& v, const nlohmann::json& j, ReadContext& c) { ReadFloats<4>(&v.x, j, c, "[x, y, z, w]"); }
    static void Copy(Vec4& t, const Vec4& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

template <> struct FieldType<Quat> {
    static std::string Name() { return "Quaternion"; }
    static void Read(Quat& v, const nlohmann::json& j, ReadContext& c);
    static void Copy(Quat& t, const Quat& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const Quat& v) {
        const Vec3 e = Math::ToEuler(v);
        return {e.x, e.y, e.z};
    }
};

template <> struct FieldType<Color> {
    static std::string Name() { return "Color"; }
    static void Read(Color& v, const nlohmann::json& j, ReadContext& c);
    static void Copy(Color& t, const Color& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
};

// Implemented beside the loader; they need the scene types.
struct RefReader {
    static void ReadObject(Ref<SceneObject>& v, const nlohmann::json& j, ReadContext& c);
    static void ReadComponent(const nlohmann::json& j, ReadContext& c,
                              std::function<bool(SceneObject*)> assign, const std::string& typeName);
    static Object* ReadSettings(const nlohmann::json& j, ReadContext& c, const std::type_info& type);
    static nlohmann::json WriteName(const Object* o);
};

template <class T> struct FieldType<Ref<T>> {
    static std::string Name() { return "Ref<" + ShortName(DemangledName(typeid(T))) + ">"; }
    static void Read(Ref<T>& v, const nlohmann::json& j, ReadContext& c) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            RefReader::ReadObject(v, j, c);
        } else if constexpr (std::is_base_of_v<SettingsAsset, T>) {
            v = Ref<T>(dynamic_cast<T*>(RefReader::ReadSettings(j, c, typeid(T))));
        } else {
            Ref<T>* slot = &v;
            RefReader::ReadComponent(j, c, [slot](SceneObject* o) {
                if (!o) {
                    *slot = {};
                    return true;
                }
                T* t = GetComponentOf<T>(o);
                *slot = Ref<T>(t);
                return t != nullptr;
            }, Name());
        }
    }
    static void Copy(Ref<T>& t, const Ref<T>& s, CopyContext& c) { t = c.Remap(s); }
    static nlohmann::json Write(const Ref<T>& v) { return RefReader::WriteName(v.Get()); }
    template <class U> static U* GetComponentOf(SceneObject* o);
};

template <class V> struct FieldType<std::vector<V>> {
    static std::string Name() { return "List<" + FieldType<V>::Name() + ">"; }
    static void Read(std::vector<V>& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_array()) c.Fail("an array", j);
        // Elements are read in place (references resolve later into them), so size the list first.
        v.clear();
        v.resize(j.size());
        const std::string base = c.location;
        for (size_t i = 0; i < j.size(); ++i) {
            c.location = base + "/" + std::to_string(i);
            FieldType<V>::Read(v[i], j[i], c);
        }
        c.location = base;
    }
    static void Copy(std::vector<V>& t, const std::vector<V>& s, CopyContext& c) {
        t.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldType<V>::Copy(t[i], s[i], c);
    }
    static nlohmann::json Write(const std::vector<V>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldType<V>::Write(e));
        return a;
    }
};

template <class T> class Fields;
struct FieldInfo;

// Plain records (a list element with named fields) declare `static void Reflect(Fields<R>&)`.
template <class R> struct FieldType<R, std::enable_if_t<std::is_class_v<R> && requires(Fields<R>& f) { R::Reflect(f); } &&
                                                        !std::is_base_of_v<Object, R>>> {
    static std::string Name() { return ShortName(DemangledName(typeid(R))); }
    static void Read(R& v, const nlohmann::json& j, ReadContext& c);
    static void Copy(R& t, const R& s, CopyContext& c);
    static nlohmann::json Write(const R& v);
};

} // namespace Engine
