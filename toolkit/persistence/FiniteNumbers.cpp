/*
 * Walks a JSON tree depth first and throws at the first floating-point value that is NaN or
 * infinite. Check extends the path by a key or index at each level; a bad number at the root is
 * reported as "/". Integers, text, flags and null pass unchecked.
 */
#include "toolkit/persistence/FiniteNumbers.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace Toolkit {

namespace {
void Check(const nlohmann::json& j, const std::string& where) {
    if (j.is_number_float()) {
        if (!std::isfinite(j.get<double>()))
            throw std::domain_error("the number at " + (where.empty() ? std::string("/") : where) + " is " +
                                    (std::isnan(j.get<double>()) ? "NaN" : "infinite") +
                                    ", which JSON cannot hold");
    } else if (j.is_object()) {
        for (const auto& [key, value] : j.items())
            Check(value, where + "/" + key);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            Check(j[i], where + "/" + std::to_string(i));
    }
}
} // namespace

void RequireFiniteNumbers(const nlohmann::json& j) {
    Check(j, "");
}

} // namespace Toolkit
