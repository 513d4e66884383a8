/*
 * Stores On as 0 and Off as 1, so a cast to int or bool reads the opposite of the usual meaning.
 */
#pragma once
// On / off state of the debug gizmos.
#include <cstdint>

#include "engine/data/FieldTypes.h"

enum class DebugState : int32_t { On = 0, Off = 1 };

template <> struct Engine::EnumNames<DebugState> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, DebugState> names[] = {{"On", DebugState::On},
                                                                   {"Off", DebugState::Off}};
};
