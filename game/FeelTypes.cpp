#include "game/FeelTypes.h"

#include "engine/data/FieldRegistry.h"
#include "game/feel/FocusPause.h"
#include "game/feel/GameSounds.h"
#include "game/feel/SettingsPanel.h"
#include "game/feel/TutorialGuide.h"

namespace Project {

void RegisterFeelTypes() {
    using namespace Scripts::Feel;
    Engine::Registry::Register<GameSounds>("GameSounds");
    Engine::Registry::Register<TutorialGuide>("TutorialGuide");
    Engine::Registry::Register<SettingsPanel>("SettingsPanel");
    Engine::Registry::Register<FocusPause>("FocusPause");
}

} // namespace Project
