#pragma once
// A plain record of a name and a gender, as made by PersonFactory.
#include <string>

#include "toolkit/persons/Gender.h"

namespace Toolkit {

class Person {
public:
    Person() = default;
    Person(std::string name, Toolkit::Gender gender) : _name(std::move(name)), _gender(gender) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Toolkit::Gender Gender() const { return _gender; }
    void SetGender(Toolkit::Gender gender) { _gender = gender; }

    // "Name: Ada, Gender: Female"
    std::string ToString() const;

    bool operator==(const Person&) const = default;

private:
    std::string _name;
    Toolkit::Gender _gender = Toolkit::Gender::Male;
};

} // namespace Toolkit
