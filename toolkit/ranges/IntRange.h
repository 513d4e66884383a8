#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "toolkit/ranges/BaseRange.h"

namespace Engine {
template <class C> class Fields;
}

namespace Toolkit {

// Get(time) interpolates in floats and truncates toward zero (a NaN time gives min); Get() excludes max
// (min when both are equal).
class IntRange : public BaseRange<int32_t> {
public:
    using BaseRange::BaseRange;
    // min and max as editor-set fields, so a component can hold a range set from data.
    static void Reflect(Engine::Fields<IntRange>& f);

    int32_t Get(float time) const override;
    int32_t Get() const override;
    int32_t Clamp(int32_t val) const override;
    void ClampInPlace(int32_t& val) const override;
    bool IsInRangeExclusive(int32_t val) const override;
    bool IsInRangeInclusive(int32_t val) const override;
};

void to_json(nlohmann::json& j, const IntRange& r);
void from_json(const nlohmann::json& j, IntRange& r);

} // namespace Toolkit
