#pragma once
#include <nlohmann/json_fwd.hpp>

#include "toolkit/ranges/BaseRange.h"

namespace Toolkit {

class FloatRange : public BaseRange<float> {
public:
    using BaseRange::BaseRange;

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
