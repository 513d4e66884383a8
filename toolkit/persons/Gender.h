#pragma once
#include <cstdint>
#include <string_view>

namespace Toolkit {

enum class Gender : int32_t { Male = 0, Female = 1 };

// The enumerator's name ("Male", "Female"); the number for any other value.
std::string_view GenderName(Gender gender);

} // namespace Toolkit
