#pragma once
#include <cstdint>
#include <string>

namespace Toolkit {

enum class Gender : int32_t { Male = 0, Female = 1 };

// The enumerator's name ("Male", "Female"); the number for any other value. A string of its own, so a
// later call never changes an earlier result.
std::string GenderName(Gender gender);

} // namespace Toolkit
