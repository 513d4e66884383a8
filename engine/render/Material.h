#pragma once
// A material: a name and a set of colour properties ("_Color", "_BaseColor", "_EmissionColor" ...), the
// colour's alpha being its opacity. A Material value is a handle: copies share one material, as renderers
// sharing a material do; Clone() makes an independent one. A renderer's own material instances are
// cloned when its object is copied.
//
// In data a material is { "name": "Room", "_Color": "#FFFFFF80", "_BaseColor": [1, 1, 1, 1] } (every key
// but "name" is a colour property and starts with '_'), or just a colour text, which fills "_Color".
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/FieldTypes.h"

namespace Engine {

class Material {
public:
    // A new material named `name` with no properties.
    explicit Material(std::string name = "Material");
    // A new material with "_Color" set to `color`.
    explicit Material(const Color& color, std::string name = "Material");

    // The identifier of a property name, the same for the same name throughout a run.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& Name() const { return _data->name; }
    void SetName(std::string name) { _data->name = std::move(name); }

    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }
    // The colour of the property, or white when the material lacks it.
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
    // Sets the property, adding it when the material lacks it.
    void SetColor(int id, const Color& color);
    void SetColor(std::string_view name, const Color& color) { SetColor(PropertyToID(name), color); }
    // The main colour: "_BaseColor" when the material has it, otherwise "_Color".
    Color MainColor() const;
    void SetMainColor(const Color& color);
    float Alpha() const { return MainColor().a; }
    void SetAlpha(float alpha);
    bool IsTransparent() const { return Alpha() < 1.f; }
    // Property identifiers and colours, in the order they were added.
    const std::vector<std::pair<int, Color>>& Colors() const { return _data->colors; }

    Material Clone() const;
    // Whether two handles share one material.
    bool SameAs(const Material& other) const { return _data == other._data; }

private:
    struct Data {
        std::string name;
        std::vector<std::pair<int, Color>> colors;
    };
    std::shared_ptr<Data> _data;
};

template <> struct FieldType<Material> {
    static std::string Name() { return "Material"; }
    static void Read(Material& v, const nlohmann::json& j, ReadContext& c);
    static void Copy(Material& t, const Material& s, CopyContext&) { t = s.Clone(); }
    static nlohmann::json Write(const Material& v);
};

} // namespace Engine
