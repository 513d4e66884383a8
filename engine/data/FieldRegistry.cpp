/*
 * Keeps the process-wide tables of registered types and answers lookups in them by name, by C++
 * type or by live object. Type lookups go through the name table, which alone holds the TypeInfo.
 */
#include "engine/data/FieldRegistry.h"

#include <sstream>

namespace Engine {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
    for (const auto& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

void ReadField(const FieldInfo& field, void* object, const nlohmann::json& value, ReadContext& ctx) {
    // Checked before the read, so a refused number never reaches the object. With a minimum of 1,
    // [4, 0] fails on the 0; non-numbers pass on to the field's own read.
    if (const auto min = field.attributes.minimum) {
        auto check = [&](const nlohmann::json& n) {
            if (n.is_number() && n.get<double>() < *min) {
                std::ostringstream bound;
                bound << *min;
                ctx.Fail("a value of at least " + bound.str(), n);
            }
        };
        check(value);
        if (value.is_array())
            for (const auto& e : value) check(e);
    }
    field.read(object, value, ctx);
}

std::map<std::string, TypeInfo, std::less<>>& Registry::ByName() {
    // Built on first call, so registration during static initialisation works too.
    static std::map<std::string, TypeInfo, std::less<>> types;
    return types;
}

std::unordered_map<std::type_index, std::string>& Registry::ByType() {
    static std::unordered_map<std::type_index, std::string> types;
    return types;
}

void Registry::Add(TypeInfo info) {
    // Runs first because the next line moves info away, name included.
    ByType()[info.type] = info.name;
    ByName()[info.name] = std::move(info);
}

const TypeInfo* Registry::Find(std::string_view name) {
    auto it = ByName().find(name);
    return it == ByName().end() ? nullptr : &it->second;
}

const TypeInfo* Registry::Find(std::type_index type) {
    auto it = ByType().find(type);
    return it == ByType().end() ? nullptr : Find(it->second);
}

// Matches the exact dynamic type: an unregistered subclass gives null.
const TypeInfo* Registry::Of(const Object& object) { return Find(std::type_index(typeid(object))); }

} // namespace Engine
