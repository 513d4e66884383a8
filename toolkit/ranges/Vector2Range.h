#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

#include "toolkit/ranges/BaseRange.h"

namespace Engine {
template <class C> class Fields;
}

namespace Toolkit {

// Per component; the range tests hold only when every component passes.
class Vector2Range : public BaseRange<Engine::Vec2> {
public:
    using BaseRange::BaseRange;
    // min and max as editor-set fields, so a component can hold a range set from data.
    static void Reflect(Engine::Fields<Vector2Range>& f);

    Engine::Vec2 Get(float time) const override;
    Engine::Vec2 Get() const override;
    Engine::Vec2 Clamp(Engine::Vec2 val) const override;
    void ClampInPlace(Engine::Vec2& val) const override;
    bool IsInRangeExclusive(Engine::Vec2 val) const override;
    bool IsInRangeInclusive(Engine::Vec2 val) const override;
};

void to_json(nlohmann::json& j, const Vector2Range& r);
void from_json(const nlohmann::json& j, Vector2Range& r);

} // namespace Toolkit
