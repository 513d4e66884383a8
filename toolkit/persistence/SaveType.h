/*
 * Selects the storage format; the values are explicit and 32 bits wide.
 */
#pragma once
#include <cstdint>

namespace Toolkit {

enum class SaveType : int32_t { Binary = 0, Json = 1 };

} // namespace Toolkit
