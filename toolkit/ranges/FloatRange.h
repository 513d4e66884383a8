#pragma once
#include <nlohmann/json_fwd.hpp>

#include "toolkit/ranges/BaseRange.h"

namespace Engine {
template <class C> class Fields;
}

namespace Toolkit {

class FloatRange : public BaseRange<float> {
public:
    using BaseRange::BaseRange;
    // min and max as editor-set fields, so a component can hold a range set from data.
    static void Reflect(Engine::Fields<FloatRange>& f);

    float Get(float time) const override;
    float Get() const override;
    float Clamp(float val) const override;
    void ClampInPlace(float& val) const override;
    bool IsInRangeExclusive(float val) const override;
    bool IsInRangeInclusive(float val) const override;
};

void to_json(nlohmann::json& j, const FloatRange& r);
void from_json(const nlohmann::json& j, FloatRange& r);

} // namespace Toolkit
