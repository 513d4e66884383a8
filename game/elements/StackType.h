#pragma once
// The kind of a carryable item. Kinds are only ever compared for equality.
#include <cstdint>

#include "engine/data/FieldTypes.h"

namespace Project::Scripts::Elements {

enum class StackType : int32_t {
    Popcorn = 0, // goes to the food counters
    Cola = 1,    // goes to the food counters
    FilmRoll = 2 // goes to the projector
};

} // namespace Project::Scripts::Elements

namespace Engine {
template <> struct EnumNames<Project::Scripts::Elements::StackType> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, Project::Scripts::Elements::StackType> names[] = {
        {"Popcorn", Project::Scripts::Elements::StackType::Popcorn},
        {"Cola", Project::Scripts::Elements::StackType::Cola},
        {"FilmRoll", Project::Scripts::Elements::StackType::FilmRoll}};
};
} // namespace Engine
