#include "game/FeelTypes.h"

#include "engine/data/FieldRegistry.h"
#include "game/feel/GameSounds.h"

namespace Project {

void RegisterFeelTypes() {
    using namespace Scripts::Feel;
    Engine::Registry::Register<GameSounds>("GameSounds");
}

} // namespace Project
