#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

#include "toolkit/ranges/BaseRange.h"

namespace Engine {
template <class C> class Fields;
}

namespace Toolkit {

// Per component; the range tests hold only when every component passes.
class Vector3Range : public BaseRange<Engine::Vec3> {
public:
    using BaseRange::BaseRange;
    // min and max as editor-set fields, so a component can hold a range set from data.
    static void Reflect(Engine::Fields<Vector3Range>& f);

    Engine::Vec3 Get(float time) const override;
    Engine::Vec3 Get() const override;
    Engine::Vec3 Clamp(Engine::Vec3 val) const override;
    void ClampInPlace(Engine::Vec3& val) const override;
    bool IsInRangeExclusive(Engine::Vec3 val) const override;
    bool IsInRangeInclusive(Engine::Vec3 val) const override;
};

void to_json(nlohmann::json& j, const Vector3Range& r);
void from_json(const nlohmann::json& j, Vector3Range& r);

} // namespace Toolkit
