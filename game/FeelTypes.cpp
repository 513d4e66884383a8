#include "game/FeelTypes.h"

#include "engine/data/FieldRegistry.h"
#include "game/feel/GameSounds.h"
#include "game/feel/TutorialGuide.h"

namespace Project {

void RegisterFeelTypes() {
    using namespace Scripts::Feel;
    Engine::Registry::Register<GameSounds>("GameSounds");
    Engine::Registry::Register<TutorialGuide>("TutorialGuide");
}

} // namespace Project
