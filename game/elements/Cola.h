#pragma once
// Types the template references of the supply areas; behaves as any Stackable.
#include "game/elements/Stackable.h"

namespace Project::Scripts::Elements {

class Cola : public Stackable {};

} // namespace Project::Scripts::Elements
