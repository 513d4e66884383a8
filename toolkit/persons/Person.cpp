/*
 * Writes genders and persons as readable text.
 */
#include "toolkit/persons/Person.h"

#include <string>

namespace Toolkit {

std::string GenderName(Gender gender) {
    switch (gender) {
    case Gender::Male:
        return "Male";
    case Gender::Female:
        return "Female";
    }
    // A value cast from another number, such as 5, falls out of the switch and gives "5".
    return std::to_string(static_cast<int32_t>(gender));
}

std::string Person::ToString() const {
    std::string text = "Name: " + _name + ", Gender: ";
    text += GenderName(_gender);
    return text;
}

} // namespace Toolkit
