#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Toolkit {

// JSON has no NaN or infinity: the serializer would write null, which no number field can read back.
// Throws std::domain_error naming the first such value's location ("/scores/2") instead.
void RequireFiniteNumbers(const nlohmann::json& j);

} // namespace Toolkit
