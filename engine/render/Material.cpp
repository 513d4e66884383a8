/*
 * Stores colours by integer property id, so repeated lookups compare numbers instead of text. A
 * single table shared by all materials turns names into ids and back. Each material keeps a short
 * list of id and colour pairs that is searched linearly and holds an id at most once. Reading and
 * writing JSON go through the same table, since the data holds names while the material holds ids.
 */
#include "engine/render/Material.h"

#include <map>

namespace Engine {

namespace {
struct PropertyTable {
    // The transparent comparator lets find() take a string_view without building a string.
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};
PropertyTable& Properties() {
    // Built on first use, so ids can be handed out during static initialisation, as kColor and
    // kBaseColor below require.
    static PropertyTable table;
    return table;
}
const int kColor = Material::PropertyToID("_Color");
const int kBaseColor = Material::PropertyToID("_BaseColor");
} // namespace

// Ids start at 1 and follow the order of first use: the first name gets 1 and is kept at names[0].
// Both containers must grow together, or PropertyName would return the wrong text.
int Material::PropertyToID(std::string_view name) {
    PropertyTable& t = Properties();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size()) + 1;
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    static const std::string none;
    const PropertyTable& t = Properties();
    return id >= 1 && static_cast<size_t>(id) <= t.names.size() ? t.names[static_cast<size_t>(id) - 1] : none;
}

Material::Material(std::string name) : _data(std::make_shared<Data>()) {
    _data->name = std::move(name);
}

Material::Material(const Color& color, std::string name) : Material(std::move(name)) {
    SetColor(kColor, color);
}

bool Material::HasProperty(int id) const {
    for (const auto& [key, value] : _data->colors)
        if (key == id) return true;
    return false;
}

Color Material::GetColor(int id) const {
    for (const auto& [key, value] : _data->colors)
        if (key == id) return value;
    return Color::White();
}

void Material::SetColor(int id, const Color& color) {
    for (auto& [key, value] : _data->colors)
        if (key == id) {
            value = color;
            return;
        }
    _data->colors.emplace_back(id, color);
}

Color Material::MainColor() const {
    return GetColor(HasProperty(kBaseColor) ? kBaseColor : kColor);
}

// Writes to the property MainColor reads. A material with neither property gains "_Color", so
// SetAlpha(0.5) on an empty one stores white at half opacity.
void Material::SetMainColor(const Color& color) {
    SetColor(HasProperty(kBaseColor) ? kBaseColor : kColor, color);
}

void Material::SetAlpha(float alpha) {
    Color c = MainColor();
    c.a = alpha;
    SetMainColor(c);
}

Material Material::Clone() const {
    Material copy(_data->name);
    copy._data->colors = _data->colors;
    return copy;
}

void FieldType<Material>::Read(Material& v, const nlohmann::json& j, ReadContext& c) {
    // A fresh handle, so other handles to the material v held before keep their values.
    v = Material();
    if (j.is_string() || j.is_array()) {
        Color color;
        FieldType<Color>::Read(color, j, c);
        v.SetColor("_Color", color);
        return;
    }
    if (!j.is_object()) c.Fail("a material { \"name\": ..., \"_Color\": colour } or a colour", j);
    // Each key extends this base path rather than the previous key's, and the base is put back
    // after the loop.
    const std::string base = c.location;
    for (const auto& [key, value] : j.items()) {
        c.location = base + "/" + key;
        if (key == "name") {
            if (!value.is_string()) c.Fail("a string", value);
            v.SetName(value.get<std::string>());
        } else if (key.empty() || key[0] != '_') {
            c.Fail("\"name\" or a colour property name starting with '_' (got '" + key + "')");
        } else {
            Color color;
            FieldType<Color>::Read(color, value, c);
            v.SetColor(key, color);
        }
    }
    c.location = base;
}

nlohmann::json FieldType<Material>::Write(const Material& v) {
    nlohmann::json o = nlohmann::json::object();
    o["name"] = v.Name();
    for (const auto& [id, color] : v.Colors())
        o[Material::PropertyName(id)] = FieldType<Color>::Write(color);
    return o;
}

} // namespace Engine
