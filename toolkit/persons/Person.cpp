#include "toolkit/persons/Person.h"

#include <string>

namespace Toolkit {

std::string_view GenderName(Gender gender) {
    switch (gender) {
    case Gender::Male:
        return "Male";
    case Gender::Female:
        return "Female";
    }
    static thread_local std::string number;
    number = std::to_string(static_cast<int32_t>(gender));
    return number;
}

std::string Person::ToString() const {
    std::string text = "Name: " + _name + ", Gender: ";
    text += GenderName(_gender);
    return text;
}

} // namespace Toolkit
